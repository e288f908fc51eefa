# The distribution's hardening flags for every target of the build, in one place.
#
# korva_enable_hardening() adds them at directory scope (call it before the
# targets are defined) and sets KORVA_HARDENED in the caller's scope when the
# whole set is in force, which is when the hardening test can run.
#
# Per flag, for the sanitizer and fuzz builds:
# - _FORTIFY_SOURCE is left out: its checked copies of memcpy, read and the
#   like bypass the sanitizer's interceptors, so faults would be found later
#   or not at all. It also needs optimisation, so Debug builds go without it.
# - The stack protector, stack-clash protection, branch protection (CET), PIE,
#   RELRO and BIND_NOW work alongside AddressSanitizer and libFuzzer and stay.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

function(korva_enable_hardening)
  set(all_applied TRUE)

  check_pie_supported(OUTPUT_VARIABLE pie_error LANGUAGES C CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(WARNING "PIE is not supported: ${pie_error}")
    set(all_applied FALSE)
  endif()

  # Control-flow protection has a flag of its own per architecture.
  set(branch_protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
    set(branch_protection -fcf-protection)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(branch_protection -mbranch-protection=standard)
  endif()

  foreach(flag -fstack-protector-strong -fstack-clash-protection ${branch_protection})
    string(MAKE_C_IDENTIFIER "KORVA_HAS${flag}" result)
    check_cxx_compiler_flag(${flag} ${result})
    if(${result})
      add_compile_options(${flag})
    else()
      set(all_applied FALSE)
    endif()
  endforeach()

  check_linker_flag(CXX "LINKER:-z,relro,-z,now" KORVA_HAS_RELRO_NOW)
  if(KORVA_HAS_RELRO_NOW)
    add_link_options("LINKER:-z,relro,-z,now")
  else()
    set(all_applied FALSE)
  endif()

  if(KORVA_SANITIZE OR KORVA_FUZZ)
    set(all_applied FALSE)
  else()
    # Level 3 checks sizes known only at run time too; an earlier definition
    # (some compilers predefine level 2) is replaced, not redefined.
    set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=3>)
    if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
      set(all_applied FALSE)
    endif()
  endif()

  set(KORVA_HARDENED ${all_applied} PARENT_SCOPE)
endfunction()
