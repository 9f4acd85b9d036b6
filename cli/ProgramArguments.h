#pragma once

#include <string>
#include <vector>

// The program's arguments after its name, in UTF-8. Windows hands main() its arguments in the
// ANSI code page, which cannot hold every guest's name ("Œuvre" fits, "北京" does not); its wide
// command line holds them all. Elsewhere they are taken as given.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// On Windows: a console shows what the commands write as UTF-8 ("€", "ñ"), and standard output
// and standard error pass the bytes as written, so a CSV's CRLF line ends stay CRLF (not
// CR CR LF) and every line ends as on other systems. Elsewhere nothing changes.
void PrepareStandardOutput();
