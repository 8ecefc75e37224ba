# The Windows the program is built for: 64-bit, or 32-bit for the computers
# that still run a 32-bit Windows (the toolchain file's target), in the words
# of each tool that names it. Included before the floors, whose code it
# compiles, and the packaging, which names the packages by it.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The packages' names (ammeter-lab-VERSION-win64.msi), the tests.
  set(AMMETER_WINDOWS_ARCHITECTURE win64)
  set(AMMETER_WINDOWS_MANIFEST_ARCHITECTURE amd64)
  # GCC's runtime unwinds exceptions by the tables of 64-bit Windows.
  set(AMMETER_WINDOWS_GCC_RUNTIME libgcc_s_seh-1.dll)
else()
  set(AMMETER_WINDOWS_ARCHITECTURE win32)
  set(AMMETER_WINDOWS_MANIFEST_ARCHITECTURE x86)
  # 32-bit Windows has no such tables: GCC's runtime unwinds by DWARF's.
  set(AMMETER_WINDOWS_GCC_RUNTIME libgcc_s_dw2-1.dll)
  # Arithmetic in SSE2's registers, as on 64-bit Windows and as the 32-bit
  # Windows Qt is built: the x87 unit's wider registers would round the
  # meter's numbers and the needle's steps otherwise than the 64-bit program.
  # Every processor that runs Qt's 32-bit libraries has SSE2. Windows keeps
  # the stack of its calls into the program aligned to 4 bytes only, and SSE2
  # wants 16: each function aligns its own.
  add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
endif()
