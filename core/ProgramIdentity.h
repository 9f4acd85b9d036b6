#pragma once

// The program's names, shared by the desktop program, its command-line companion and the
// benches.
namespace ProgramIdentity {
// The company the per-user settings are kept under.
inline constexpr char kOrganization[] = "Tarvenix";
// The desktop program; its settings are kept under this name, and the command line reads them.
inline constexpr char kProgram[] = "tasvel";
// The register file, in the directory the program runs in.
inline constexpr char kRegisterFile[] = "datos.nxd";
} // namespace ProgramIdentity
