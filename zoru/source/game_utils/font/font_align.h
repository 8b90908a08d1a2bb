#pragma once
// Text alignments: each breaks a text into lines inside a box and places every glyph. Four shared,
// stateless instances (left 0, right 1, centre 2, justify 3), reached with GetFontAlign. Justified
// text is laid out like left-aligned text.

#include "game_utils/actionscript/render_state.h"

#include <string>
#include <vector>

class CFont;

class IFontAlign
{
public:
    virtual ~IFontAlign() = default;
    // One source and one destination rectangle per byte of the text; (0, 0, -1, -1) for bytes that
    // place no glyph. Glyphs crossing the box's right or bottom edge are cut.
    virtual void Layout(const std::string& text, const RectF& box, CFont* font,
                        std::vector<RectF>& source_rects, std::vector<RectF>& dest_rects) = 0;
    virtual int GetType() const = 0;
};

class IFontAlignImpl : public IFontAlign
{
public:
    void Layout(const std::string& text, const RectF& box, CFont* font, std::vector<RectF>& source_rects,
                std::vector<RectF>& dest_rects) override;
    // The same over character codes (a text's bytes as signed codes, or decoded UTF-8 code points):
    // one rectangle pair per code.
    void LayoutCodes(const std::vector<int>& codes, const RectF& box, CFont* font,
                     std::vector<RectF>& source_rects, std::vector<RectF>& dest_rects) const;
    static bool IsNewLine(int c) { return c == '\r' || c == '\n'; }
    // The index one past the line starting at `start` (its '\n' included); the line's width without
    // its trailing space goes to line_width. The first word of a line is always taken.
    std::size_t FindLineEnd(CFont* font, const std::vector<int>& codes, const RectF& box, std::size_t start,
                            float& line_width) const;
    virtual float GetLineStartX(const RectF& box, float line_width) const = 0;
};

class CFontAlignLeft final : public IFontAlignImpl
{
public:
    int GetType() const override { return 0; }
    float GetLineStartX(const RectF& box, float /*line_width*/) const override { return box.x; }
};

class CFontAlignRight final : public IFontAlignImpl
{
public:
    int GetType() const override { return 1; }
    float GetLineStartX(const RectF& box, float line_width) const override
    {
        return box.x + box.w - line_width;
    }
};

class CFontAlignCenter final : public IFontAlignImpl
{
public:
    int GetType() const override { return 2; }
    float GetLineStartX(const RectF& box, float line_width) const override
    {
        return box.x + (box.w - line_width) * 0.5f;
    }
};

class CFontAlignJustify final : public IFontAlignImpl
{
public:
    int GetType() const override { return 3; }
    float GetLineStartX(const RectF& box, float /*line_width*/) const override { return box.x; }
};

// The shared instance of type 0-3; null for any other value.
IFontAlign* GetFontAlign(int type);
