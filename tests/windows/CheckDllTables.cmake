# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DOBJDUMP=<objdump> -DDLL=<dll> [-DEXPORTS=<names>] -P CheckDllTables.cmake
cmake_minimum_required(VERSION 3.25)
# Fails unless the DLL exports exactly its plug-in entry points (by default the four of the
# VST3 module, sorted) and imports from Windows system DLLs only (a MinGW runtime DLL would be
# missing on the user's machine).
if(DEFINED EXPORTS)
  set(expected_exports ${EXPORTS})
else()
  set(expected_exports ExitDll GetPluginFactory InitDll VSTPluginMain)
endif()
# The editor draws with Direct2D, sets text with DirectWrite and decodes PNG with WIC.
set(system_dlls ADVAPI32.DLL COMDLG32.DLL D2D1.DLL DWRITE.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL
    OLE32.DLL OLEAUT32.DLL SHELL32.DLL SHLWAPI.DLL USER32.DLL UCRTBASE.DLL WINDOWSCODECS.DLL)

execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${DLL}")
endif()

# Export lines after "[Ordinal/Name Pointer] Table" look like "\t[   0] ExitDll".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(.*)" export_part "${dump}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" export_lines "${CMAKE_MATCH_1}")
set(exports "")
foreach(line ${export_lines})
  string(REGEX REPLACE "\t\\[ *[0-9]+\\] " "" name "${line}")
  list(APPEND exports "${name}")
endforeach()
list(SORT exports)
if(NOT exports STREQUAL expected_exports)
  message(FATAL_ERROR "exports are [${exports}], expected [${expected_exports}]")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${dump}")
if(NOT import_lines)
  message(FATAL_ERROR "no import table found")
endif()
foreach(line ${import_lines})
  string(REGEX REPLACE "DLL Name: " "" dll_name "${line}")
  string(TOUPPER "${dll_name}" dll_name)
  # The C runtime may come as api-ms-win-crt-* forwarders of the universal CRT.
  if(NOT dll_name IN_LIST system_dlls AND NOT dll_name MATCHES "^API-MS-WIN-")
    message(FATAL_ERROR "imports ${dll_name}, which is not a Windows system DLL")
  endif()
  message(STATUS "imports ${dll_name}")
endforeach()
message(STATUS "exports ${exports}")
