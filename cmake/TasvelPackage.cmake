# The Debian package, made by `cpack -G DEB` in a Release build (./package.sh does it all):
# tasvel_<version>_amd64.deb, its library dependencies computed by dpkg-shlibdeps from the
# installed programs.
set(TASVEL_MAINTAINER "Tarvenix <soporte@tarvenix.es>" CACHE STRING
    "Maintainer of the Debian package, \"Name <address>\"")

set(CPACK_PACKAGE_NAME tasvel)
set(CPACK_PACKAGE_VENDOR Tarvenix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TASVEL_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.tarvenix.es/pernoxa")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "tourist tax of the Balearic Islands for the front desk (Pernoxa)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Pernoxa computes the sustainable-tourism tax of the Balearic Islands for\n"
    "each guest stay: the rate of the establishment's category, high and low\n"
    "season, half rate from the ninth night on, and 10% IVA. It keeps a register\n"
    "of stays in a SQLite file, prints receipts and listings on the default\n"
    "printer and totals what is owed over a period. Its user interface is in\n"
    "Spanish.\n"
    "\n"
    "The command-line companion tasvel-cli works on the same register without a\n"
    "display: quotes, saving stays, lists and CSV exports, totals by period,\n"
    "receipts and listings printed or written to PDF.")
# The package's programs are stripped; no debug sections in what is installed.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see because Qt loads it at run time: the platform plugins that
# open windows on a desktop, Qt's Spanish texts, and the fonts the printouts are set in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
