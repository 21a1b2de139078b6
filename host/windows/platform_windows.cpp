/*
 * Carries out the Windows side of the start-up and window steps in platform.h. platformStart
 * attaches output to a console and enters a COM apartment, which platformFinish leaves after the
 * event loop. Arguments come from the process's own UTF-16 command line, not argv. Placement turns
 * the logical rectangle into physical pixels by the nearest monitor's effective DPI. The title
 * bar's dark mode follows the registry's light-theme value and is applied again when a
 * colorization or setting-change message arrives. The font, bus and surface steps do nothing here.
 */
#include <windows.h>
#include <dwmapi.h>
#include <objbase.h>
#include <shellapi.h>
#include <shellscalingapi.h>

#include <QWidget>
#include <cstdio>
#include <io.h>
#include <iostream>
#include <string_view>

#include "host_logic.h"
#include "platform.h"

namespace {

// Passed to DwmSetWindowAttribute with a BOOL: TRUE asks for a dark title bar, FALSE for a light
// one.
constexpr DWORD kImmersiveDarkModeAttribute = 20;

// Rebinds the C streams to the console so that printf and std::cout reach it; sync_with_stdio
// keeps the C++ streams in step with them.
void reopenStreamsOnConsole() {
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
}

// Output goes to the terminal that started the program; under a debugger
// without one, to a console of its own; otherwise nowhere.
void attachConsole() {
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    reopenStreamsOnConsole();
    return;
  }
  if (IsDebuggerPresent() && AllocConsole()) reopenStreamsOnConsole();
}

// Empty when the value is missing or not a DWORD, and the caller then leaves the title bar as it
// is.
std::optional<uint32_t> appsUseLightTheme() {
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return uint32_t(value);
}

void enableNonClientDpiScaling(HWND hwnd) {
  using EnableFn = BOOL(WINAPI*)(HWND);
  HMODULE user32 = GetModuleHandleW(L"User32.dll");
  // Looked up at run time: where User32 lacks EnableNonClientDpiScaling, placement goes on without
  // it.
  if (!user32) return;
  // Through a generic function pointer: FARPROC's own type matches no real signature.
  auto enable = reinterpret_cast<EnableFn>(reinterpret_cast<void (*)()>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable) enable(hwnd);
}

}  // namespace

void platformStart() {
  attachConsole();
  // Single-threaded apartment on the thread that will make the QApplication, balanced by
  // CoUninitialize in platformFinish.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void platformApplicationStarted(const QString&) {}

void platformAwaitStartWork() {}

int platformBundledFontsRegistered() { return 0; }

void platformFinish() { CoUninitialize(); }

std::vector<std::string> platformArguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  // argc and argv are ignored in favour of the wide command line; index 0, the program path, is
  // skipped. A failed split gives an empty list.
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return args;
  for (int i = 1; i < count; ++i) {
    const std::wstring_view arg(argv[i]);
    // wchar_t is 16 bits on Windows, so the same buffer is read as UTF-16 in place.
    args.push_back(utf8FromUtf16OrEmpty(std::u16string_view(reinterpret_cast<const char16_t*>(arg.data()), arg.size())));
  }
  LocalFree(argv);
  return args;
}

void platformPlaceWindow(QWidget* window, const QRect& logical) {
  // Scale by the DPI of the monitor nearest the origin, as the native window expects.
  UINT dpiX = 96;
  UINT dpiY = 96;
  HMONITOR monitor = MonitorFromPoint(POINT{logical.x(), logical.y()}, MONITOR_DEFAULTTONEAREST);
  // If the call fails, the 96 defaults stand; only the horizontal DPI is passed on.
  GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY);
  const QRect physical = scaleForDpi(logical, int(dpiX));
  auto hwnd = reinterpret_cast<HWND>(window->winId());
  enableNonClientDpiScaling(hwnd);
  // NOZORDER and NOACTIVATE move and size the hidden window without changing its stacking or
  // taking focus.
  SetWindowPos(hwnd, nullptr, physical.x(), physical.y(), physical.width(), physical.height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void platformPrepareWindowSurface(QWidget*) {}

void platformStopPreparingWindowSurface() {}

void platformApplyTitleBarTheme(QWidget* window) {
  const std::optional<bool> dark = titleBarDarkFor(appsUseLightTheme());
  if (!dark) return;
  const BOOL value = *dark ? TRUE : FALSE;
  DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), kImmersiveDarkModeAttribute, &value, sizeof(value));
}

bool platformIsThemeChangeMessage(const QByteArray& eventType, void* message) {
  // Qt tags native Windows messages with this event type; any other type carries no MSG.
  if (eventType != "windows_generic_MSG") return false;
  const auto* msg = static_cast<const MSG*>(message);
  // Either message may follow a light/dark switch; the caller then reapplies the theme, which
  // reads the registry afresh.
  return msg->message == WM_DWMCOLORIZATIONCOLORCHANGED || msg->message == WM_SETTINGCHANGE;
}
