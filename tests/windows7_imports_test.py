#!/usr/bin/env python3
"""Every file of the Windows bundle loads on Windows 7 SP1, 64-bit or 32-bit
as the bundle is: none
imports a function that Windows 7 SP1 does not export. Read from the files
themselves (no Wine needed, and Wine exports much that Windows 7 has not).

    python3 tests/windows7_imports_test.py BUNDLE

Every PE file of BUNDLE and its folders is read. A file fails the test with
an import of
- an API set (api-ms-win-*, ext-ms-win-*: Windows 8 and later resolve them;
  Windows 7's loader finds no such DLL),
- a system DLL that Windows 7 does not have (shcore.dll, combase.dll, ...),
- a function of a Windows 7 DLL that only Windows 8, 8.1 or 10 export
  (NEWER_FUNCTIONS: among them those that MinGW's headers declare only under
  a _WIN32_WINNT above Windows 7's 0x0601).
A loader that meets any of these refuses the whole program at start: "the
procedure entry point ... could not be located".

Before the bundle, the test tries its own judgement on a table of imports,
of Qt 6 among them, so that it cannot pass by judging nothing.

Uses the MinGW objdump; exits 77 where it is missing.
"""

import os
import re
import sys

from harness.core import Failure, need, run_checks
from harness.pe import OBJDUMP, imports, is_pe

# The API sets, which only Windows 8 and later resolve.
API_SET = re.compile(r"^(api|ext)-ms-win-.*\.dll$", re.IGNORECASE)
# System DLLs that first came with Windows 8, 8.1 or 10.
NEWER_DLLS = {
    "shcore.dll",          # 8.1: the per-monitor DPI of GetDpiForMonitor
    "combase.dll",         # 8: the Windows Runtime's COM
    "dcomp.dll",           # 8: DirectComposition
    "d3d12.dll",           # 10
    "ucrtbase.dll",        # 10 (7 only with an update): the universal C runtime
    "coremessaging.dll",   # 8
    "windows.storage.dll", # 8
    "twinapi.appcore.dll", # 8.1
}

# Functions of DLLs that Windows 7 has, exported only by a newer Windows.
NEWER_FUNCTIONS = {
    "kernel32.dll": {
        # Windows 8
        "WaitOnAddress", "WakeByAddressSingle", "WakeByAddressAll",
        "GetSystemTimePreciseAsFileTime", "CreateFile2", "CopyFile2",
        "GetCurrentThreadStackLimits", "GetThreadInformation", "SetThreadInformation",
        "GetProcessInformation", "SetProcessInformation",
        "PrefetchVirtualMemory", "GetProcessMitigationPolicy", "SetProcessMitigationPolicy",
        "CreateFileMappingFromApp", "MapViewOfFileFromApp", "GetOverlappedResultEx",
        "InitializeSynchronizationBarrier", "EnterSynchronizationBarrier",
        "DeleteSynchronizationBarrier", "GetFirmwareType", "GetPackageFamilyName",
        "GetCurrentPackageId", "GetCurrentPackageFullName", "GetCurrentPackageFamilyName",
        "GetCurrentPackagePath", "GetPackagePath", "PackageIdFromFullName",
        "SetThreadpoolTimerEx", "SetThreadpoolWaitEx", "GetMemoryErrorHandlingCapabilities",
        # Windows 8.1
        "DiscardVirtualMemory", "OfferVirtualMemory", "ReclaimVirtualMemory",
        # Windows 10
        "SetThreadDescription", "GetThreadDescription", "VirtualAlloc2", "MapViewOfFile3",
        "GetSystemCpuSetInformation", "GetProcessDefaultCpuSets", "SetProcessDefaultCpuSets",
        "GetThreadSelectedCpuSets", "SetThreadSelectedCpuSets", "GetIntegratedDisplaySize",
        "CreatePseudoConsole", "ResizePseudoConsole", "ClosePseudoConsole",
        "QueryInterruptTime", "QueryInterruptTimePrecise", "QueryUnbiasedInterruptTimePrecise",
    },
    "user32.dll": {
        # Windows 8: pointer input, touch injection, rotation
        "GetPointerType", "GetPointerInfo", "GetPointerFrameInfo", "GetPointerPenInfo",
        "GetPointerTouchInfo", "GetPointerFrameTouchInfo", "GetPointerPenInfoHistory",
        "GetPointerInfoHistory", "GetPointerFramePenInfo", "GetPointerDevices",
        "GetPointerDevice", "GetPointerDeviceRects", "GetPointerDeviceProperties",
        "GetPointerCursorId", "RegisterPointerDeviceNotifications", "EnableMouseInPointer",
        "IsMouseInPointerEnabled", "SkipPointerFrameMessages", "InitializeTouchInjection",
        "InjectTouchInput", "RegisterTouchHitTestingWindow", "EvaluateProximityToRect",
        "EvaluateProximityToPolygon", "PackTouchHitTestingProximityEvaluation",
        "GetCurrentInputMessageSource", "GetCIMSSM", "GetDisplayAutoRotationPreferences",
        "SetDisplayAutoRotationPreferences", "GetAutoRotationState", "SetWindowFeedbackSetting",
        "GetWindowFeedbackSetting", "SetCoalescableTimer", "GetPointerInputTransform",
        "IsImmersiveProcess", "RegisterPointerInputTarget",
        "UnregisterPointerInputTarget",
        # Windows 8.1
        "LogicalToPhysicalPointForPerMonitorDPI", "PhysicalToLogicalPointForPerMonitorDPI",
        # Windows 10: the per-monitor DPI of windows and threads
        "GetDpiForWindow", "GetDpiForSystem", "GetSystemDpiForProcess", "GetSystemMetricsForDpi",
        "AdjustWindowRectExForDpi", "SystemParametersInfoForDpi", "EnableNonClientDpiScaling",
        "SetProcessDpiAwarenessContext", "GetThreadDpiAwarenessContext",
        "SetThreadDpiAwarenessContext", "GetWindowDpiAwarenessContext",
        "GetAwarenessFromDpiAwarenessContext", "GetDpiFromDpiAwarenessContext",
        "AreDpiAwarenessContextsEqual", "IsValidDpiAwarenessContext",
        "SetThreadDpiHostingBehavior", "GetThreadDpiHostingBehavior", "GetWindowDpiHostingBehavior",
        "SetDialogDpiChangeBehavior", "GetDialogDpiChangeBehavior",
        "SetDialogControlDpiChangeBehavior", "GetDialogControlDpiChangeBehavior",
        "GetDpiAwarenessContextForProcess",
    },
    "gdi32.dll": {
        # Windows 10
        "GetFontFileData", "GetFontFileInfo",
    },
    "dwmapi.dll": {
        # Windows 8
        "DwmRenderGesture", "DwmShowContact", "DwmTetherContact",
    },
    "uxtheme.dll": {
        # Windows 8
        "GetThemeAnimationProperty", "GetThemeAnimationTransform", "GetThemeTimingFunction",
        # Windows 10
        "OpenThemeDataForDpi",
    },
    "ole32.dll": {
        # Windows 8, Windows 8.1
        "CoDecodeProxy", "RoGetAgileReference",
    },
    "advapi32.dll": {
        # Windows 8, Windows 10
        "GetAppContainerNamedObjectPath", "CveEventWrite",
    },
}

# The table the test judges before the bundle: (DLL, function, whether
# Windows 7 SP1 exports it). The refused ones are what Qt 6.4's DLLs import.
JUDGEMENTS = (
    ("api-ms-win-core-synch-l1-2-0.dll", "WaitOnAddress", False),  # Qt6Core.dll
    ("api-ms-win-core-synch-l1-2-0.dll", "Sleep", False),          # an API set, whatever it holds
    ("KERNEL32.dll", "WaitOnAddress", False),
    ("USER32.dll", "GetDpiForWindow", False),                      # Qt6Gui.dll, qwindows.dll
    ("USER32.dll", "SetProcessDpiAwarenessContext", False),
    ("USER32.dll", "AdjustWindowRectExForDpi", False),
    ("user32.dll", "SystemParametersInfoForDpi", False),           # the DLL's name in any case
    ("SHCORE.dll", "GetDpiForMonitor", False),
    ("KERNEL32.dll", "CreateFileW", True),
    ("KERNEL32.dll", "GetTickCount64", True),                      # Vista
    ("USER32.dll", "SetProcessDPIAware", True),                    # Vista
    ("USER32.dll", "GetDpiForMonitor", True),                      # not a user32 function at all
    ("Qt5Core.dll", "WaitOnAddress", True),                        # not a system DLL: the bundle's own
)


def refusal(dll, function):
    """Why Windows 7 SP1 does not load an import, or None where it does."""
    name = dll.lower()
    if API_SET.match(name):
        return f"{dll} is an API set, which Windows 7 does not resolve"
    if name in NEWER_DLLS:
        return f"{dll} is not a DLL of Windows 7"
    if function in NEWER_FUNCTIONS.get(name, ()):
        return f"{dll} exports {function} only from Windows 8 on"
    return None


def check_judgement():
    wrong = [(dll, function, loads) for dll, function, loads in JUDGEMENTS
             if (refusal(dll, function) is None) != loads]
    if wrong:
        raise Failure(f"the test misjudges these imports (DLL, function, loads on Windows 7): {wrong}")


def pe_files(bundle):
    for folder, _, files in sorted(os.walk(bundle)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            if is_pe(path):
                yield path


def check_bundle(bundle):
    files = list(pe_files(bundle))
    if not files:
        raise Failure(f"{bundle} holds no Windows program or DLL")
    problems = []
    for path in files:
        tables = imports(path)
        kernel32 = [f for dll, functions in tables.items() if dll.lower() == "kernel32.dll" for f in functions]
        if not kernel32:
            # Every file of a MinGW build takes something from kernel32.dll:
            # an empty table means the imports were not read.
            raise Failure(f"no import of kernel32.dll read from {path}: {sorted(tables)}")
        for dll, functions in tables.items():
            for function in functions or ["(the DLL itself)"]:
                why = refusal(dll, function)
                if why:
                    problems.append(f"{os.path.relpath(path, bundle)}: {why}")
        print(f"{os.path.relpath(path, bundle)}: {sum(len(f) for f in tables.values())} imports "
              f"from {len(tables)} DLLs", flush=True)
    if problems:
        raise Failure("imports that Windows 7 SP1 does not export:\n  " + "\n  ".join(sorted(set(problems))))
    return files


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    need(OBJDUMP, packages="tools/packages-windows.txt")

    def checks():
        check_judgement()
        files = check_bundle(sys.argv[1])
        return f"PASS: the {len(files)} Windows files of the bundle import only what Windows 7 SP1 exports"
    return run_checks(checks)


if __name__ == "__main__":
    sys.exit(main())
