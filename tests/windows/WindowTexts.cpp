// Prints the text of every control of the visible windows whose title starts with the text given,
// one line each, for the installer's steps (tests/windows/installer-steps.sh) to read a page of
// the installer: under Wine the controls are not windows of the X server, so xdotool cannot.
//   PellmoraWindowTexts.exe "PELLMORA 0.1.0 Setup"
#ifndef NOMINMAX
 #define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace
{
// WM_GETTEXT, not GetWindowText: for a control of another process, GetWindowText answers nothing.
std::wstring readText (HWND window)
{
    DWORD_PTR length = 0;

    if (SendMessageTimeoutW (window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length) == 0 || length == 0)
        return {};

    std::wstring text (length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW (window, WM_GETTEXT, (WPARAM) text.size(), (LPARAM) text.data(), SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize (copied);

    // A text of several lines is printed on one.
    for (auto& character : text)
        if (character == L'\r' || character == L'\n')
            character = L' ';

    return text;
}

void printLine (const std::wstring& text)
{
    const auto bytes = WideCharToMultiByte (CP_UTF8, 0, text.c_str(), (int) text.size(), nullptr, 0, nullptr, nullptr);
    std::string utf8 ((size_t) bytes, '\0');
    WideCharToMultiByte (CP_UTF8, 0, text.c_str(), (int) text.size(), utf8.data(), bytes, nullptr, nullptr);
    std::printf ("%s\n", utf8.c_str());
}

BOOL CALLBACK printControl (HWND control, LPARAM)
{
    // A picture's control holds its resource's number behind 0xFFFF, not a text.
    if (IsWindowVisible (control))
        if (const auto text = readText (control); ! text.empty() && text[0] != 0xFFFF)
            printLine (text);

    return TRUE;
}

BOOL CALLBACK printWindowIfTitled (HWND window, LPARAM titleStart)
{
    const auto title = readText (window);

    if (IsWindowVisible (window) && title.rfind (reinterpret_cast<const wchar_t*> (titleStart), 0) == 0)
    {
        printLine (title);
        EnumChildWindows (window, printControl, 0);  // every descendant, the pages' controls too
    }

    return TRUE;
}
} // namespace

int main()
{
    int count = 0;
    const auto arguments = CommandLineToArgvW (GetCommandLineW(), &count);

    if (arguments == nullptr || count != 2)
    {
        std::fprintf (stderr, "usage: PellmoraWindowTexts.exe <start of a window's title>\n");
        return 2;
    }

    EnumWindows (printWindowIfTitled, reinterpret_cast<LPARAM> (arguments[1]));
    LocalFree (arguments);
    return 0;
}
