# The tests of the Windows build, run under Wine by CTest in that build.
# Included from tests/CMakeLists.txt when the build is for Windows.
