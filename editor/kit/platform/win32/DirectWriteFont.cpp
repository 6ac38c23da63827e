// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/DirectWriteFont.h"

#include "editor/kit/platform/win32/Win32Factories.h"

#include <iterator>
#include <vector>
#include <wchar.h>
#include <windows.h>

namespace Kit::Platform
{

namespace
{

// Where a family is missing: a face with the same metrics, then faces found on most
// systems (Windows, and wine with the usual Linux fonts).
struct Substitute
{
    const wchar_t* family;
    const wchar_t* replacement;
};
// Matching against family is case-insensitive, in findFamily.
constexpr Substitute kMetricSubstitutes[] = {{L"Arial", L"Liberation Sans"},
                                             {L"Helvetica", L"Liberation Sans"},
                                             {L"Times New Roman", L"Liberation Serif"},
                                             {L"Courier New", L"Liberation Mono"}};
constexpr const wchar_t* kFallbackFamilies[] = {L"Segoe UI", L"Tahoma", L"Liberation Sans",
                                                L"DejaVu Sans"};

// Converts in two passes, measuring the wide length first and then filling the string; empty input
// returns at once, as a zero-length input makes the call fail.
std::wstring wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                        length);
    return text;
}

// index holds a usable value only when this returns true.
bool findIndex(IDWriteFontCollection* fonts, const wchar_t* name, UINT32& index)
{
    BOOL exists = FALSE;
    return SUCCEEDED(fonts->FindFamilyName(name, &index, &exists)) && exists;
}

// The system's family of that name or, when it has none, a substitute; name becomes the
// name of the family found.
ComPointer<IDWriteFontFamily> findFamily(IDWriteFontCollection* fonts, std::wstring& name)
{
    // Candidates are tried in order: the requested name, its metric substitute if any, then the
    // fallbacks; e.g. "arial" without Arial installed gives Liberation Sans if present, else Segoe
    // UI, and so on.
    std::vector<const wchar_t*> candidates{name.c_str()};
    for (const auto& substitute : kMetricSubstitutes)
        if (_wcsicmp(substitute.family, name.c_str()) == 0)
            candidates.push_back(substitute.replacement);
    candidates.insert(candidates.end(), std::begin(kFallbackFamilies), std::end(kFallbackFamilies));
    ComPointer<IDWriteFontFamily> family;
    for (const wchar_t* candidate : candidates)
    {
        UINT32 index = 0;
        if (findIndex(fonts, candidate, index))
        {
            // The name is rewritten so the text format is created with the family actually found.
            name = candidate;
            fonts->GetFontFamily(index, family.put());
            return family;
        }
    }
    // Empty when no candidate exists on the system.
    return family;
}

} // namespace

DirectWriteFont::DirectWriteFont(const std::string& familyName, double sizePixels, bool bold,
                                 bool italic)
{
    IDWriteFactory* factory = Win32Factories::directWrite();
    ComPointer<IDWriteFontCollection> fonts;
    // Without a factory or font collection, format stays empty, so isValid is false and ascent and
    // descent stay 0.
    if (!factory || FAILED(factory->GetSystemFontCollection(fonts.put(), FALSE)))
        return;
    std::wstring name = wide(familyName);
    ComPointer<IDWriteFontFamily> family = findFamily(fonts.get(), name);
    const DWRITE_FONT_WEIGHT weight = bold ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL;
    const DWRITE_FONT_STYLE style = italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL;
    ComPointer<IDWriteFont> font;
    if (!family ||
        FAILED(family->GetFirstMatchingFont(weight, DWRITE_FONT_STRETCH_NORMAL, style, font.put())))
        return;
    DWRITE_FONT_METRICS metrics{};
    font->GetMetrics(&metrics);
    // Metrics come in design units and are scaled to pixels: 2048 units per em, ascent 1854 and
    // size 16 give an ascent of about 14.48.
    const double scale = sizePixels / metrics.designUnitsPerEm;
    ascent = metrics.ascent * scale;
    descent = metrics.descent * scale;
    // The format's size in Direct2D units equals pixels, as the render target runs at 96 DPI.
    factory->CreateTextFormat(name.c_str(), nullptr, weight, style, DWRITE_FONT_STRETCH_NORMAL,
                              static_cast<FLOAT>(sizePixels), L"", format.put());
    if (format)
        format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
}

ComPointer<IDWriteTextLayout> DirectWriteFont::createLayout(std::string_view utf8) const
{
    ComPointer<IDWriteTextLayout> layout;
    const std::wstring text = wide(utf8);
    // The 1e6 box never constrains the text, and the format does not wrap, so the text lays out on
    // its own width; a failure leaves the layout empty.
    Win32Factories::directWrite()->CreateTextLayout(text.c_str(), static_cast<UINT32>(text.size()),
                                                    format.get(), 1.0e6f, 1.0e6f, layout.put());
    return layout;
}

double DirectWriteFont::getStringWidth(std::string_view utf8) const
{
    ComPointer<IDWriteTextLayout> layout = createLayout(utf8);
    DWRITE_TEXT_METRICS metrics{};
    if (!layout || FAILED(layout->GetMetrics(&metrics)))
        return 0;
    // Trailing spaces count, so "a " measures wider than "a"; a failed layout measures 0.
    return metrics.widthIncludingTrailingWhitespace;
}

} // namespace Kit::Platform
