// Draws the pictures of the menus into the data folder:
//   "ui_gfx/black_screen.png" (4 x 4 black: the fade to black, stretched over the screen);
//   "ui_gfx/decorations/menu_panel_gray.png" (24 x 24: a grey panel with a light border, the frame of
//   dialogs) and "menu_panel.png" (its lit form, under the pointer); "ui_gfx/decorations/9piece0_gray.png"
//   (24 x 24: the same grey panel with its border at the inner edge of the border pieces, which lie outside
//   the framed rectangle: the frame of item boxes, tooltips and the game-over statistics, reaching only 2
//   units beyond its box, so boxes 5 units apart keep their frames apart);
//   "ui_gfx/inventory_large/inventory_box.png" and "inventory_box_highlight.png" (16 x 16: an empty grid
//   cell and its highlight);
//   "ui_gfx/pause_menu/help_keyboardmouse.png" and "help_gamepad360.png" (200 x 40: the keys and buttons
//   of the main actions, labelled in a 3 x 5 pixel font);
//   "ui_gfx/credits/logos.png" (96 x 40: the game's name over the studio's);
//   "ui_gfx/game_over_menu/game_over.png" and "game_completed.png" (160 x 40: the titles of the end of a
//   run, a dark red and a gold word under a thin rule) and "record.png" (7 x 7: the star of a record);
//   the loading screen's "ui_gfx/loading_splash/varringames_logo.png" (960 x 320: the studio's lantern and
//   name, each pixel four wide, drawn at half size in window pixels), the game's name as
//   "tolvek_logo_v3_anim_01.png" (eight 160 x 40 frames of a gleam running over it) and
//   "tolvek_logo_v3_anim_01.xml" (the sprite that plays it), and "game_hangs.png" (684 x 90: the hint
//   shown when loading takes too long).
// Output is deterministic.
//
//   make_menu_images <data folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

struct Rgba
{
    uint8_t r, g, b, a;
};

const Rgba kClear{0, 0, 0, 0};
const Rgba kInk{230, 226, 210, 255};
const Rgba kDim{150, 146, 134, 255};
const Rgba kCap{40, 38, 44, 235};
const Rgba kGold{222, 184, 110, 255};

class Canvas
{
public:
    Canvas(int w, int h, Rgba fill) : mW(w), mH(h), mPixels(static_cast<size_t>(w * h), fill) {}

    void Set(int x, int y, Rgba c)
    {
        if (x >= 0 && y >= 0 && x < mW && y < mH) {
            mPixels[static_cast<size_t>(y * mW + x)] = c;
        }
    }
    void Fill(int x, int y, int w, int h, Rgba c)
    {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                Set(i, j, c);
            }
        }
    }
    void Frame(int x, int y, int w, int h, Rgba c)
    {
        Fill(x, y, w, 1, c);
        Fill(x, y + h - 1, w, 1, c);
        Fill(x, y, 1, h, c);
        Fill(x + w - 1, y, 1, h, c);
    }
    // A key cap: a dark face in a light border, its letters centred.
    void Cap(int x, int y, int w, int h, const std::string& text)
    {
        Fill(x, y, w, h, kCap);
        Frame(x, y, w, h, kDim);
        Text(x + (w - TextWidth(text, 1)) / 2, y + (h - 5) / 2, text, kInk, 1);
    }
    void Ring(int cx, int cy, float r0, float r1, Rgba c)
    {
        for (int y = 0; y < mH; ++y) {
            for (int x = 0; x < mW; ++x) {
                const float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
                if (d >= r0 && d <= r1) {
                    Set(x, y, c);
                }
            }
        }
    }
    static int TextWidth(const std::string& text, int scale)
    {
        return static_cast<int>(text.size()) * 4 * scale - scale;
    }
    void Text(int x, int y, const std::string& text, Rgba c, int scale);
    void Centred(int y, const std::string& text, Rgba c, int scale)
    {
        Text((mW - TextWidth(text, scale)) / 2, y, text, c, scale);
    }

    Rgba At(int x, int y) const { return mPixels[static_cast<size_t>(y * mW + x)]; }
    // Each pixel as a block of factor x factor.
    Canvas Scaled(int factor) const
    {
        Canvas big(mW * factor, mH * factor, kClear);
        for (int y = 0; y < big.mH; ++y) {
            for (int x = 0; x < big.mW; ++x) {
                big.Set(x, y, At(x / factor, y / factor));
            }
        }
        return big;
    }

    bool Write(const std::string& path) const
    {
        std::vector<uint8_t> bytes;
        for (const Rgba& p : mPixels) {
            bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
        }
        return stbi_write_png(path.c_str(), mW, mH, 4, bytes.data(), mW * 4) != 0;
    }
    int Width() const { return mW; }

private:
    int mW, mH;
    std::vector<Rgba> mPixels;
};

// 3 x 5 glyphs, rows top to bottom, three bits each (left bit first).
struct Glyph
{
    char c;
    const char* rows[5];
};

const Glyph kGlyphs[] = {
    {'A', {"010", "101", "111", "101", "101"}}, {'B', {"110", "101", "110", "101", "110"}},
    {'C', {"011", "100", "100", "100", "011"}}, {'D', {"110", "101", "101", "101", "110"}},
    {'E', {"111", "100", "110", "100", "111"}}, {'F', {"111", "100", "110", "100", "100"}},
    {'G', {"011", "100", "101", "101", "011"}}, {'H', {"101", "101", "111", "101", "101"}},
    {'I', {"111", "010", "010", "010", "111"}}, {'J', {"001", "001", "001", "101", "010"}},
    {'K', {"101", "101", "110", "101", "101"}}, {'L', {"100", "100", "100", "100", "111"}},
    {'M', {"101", "111", "111", "101", "101"}}, {'N', {"110", "101", "101", "101", "101"}},
    {'O', {"010", "101", "101", "101", "010"}}, {'P', {"110", "101", "110", "100", "100"}},
    {'Q', {"010", "101", "101", "110", "011"}}, {'R', {"110", "101", "110", "101", "101"}},
    {'S', {"011", "100", "010", "001", "110"}}, {'T', {"111", "010", "010", "010", "010"}},
    {'U', {"101", "101", "101", "101", "111"}}, {'V', {"101", "101", "101", "101", "010"}},
    {'W', {"101", "101", "111", "111", "101"}}, {'X', {"101", "101", "010", "101", "101"}},
    {'Y', {"101", "101", "010", "010", "010"}}, {'Z', {"111", "001", "010", "100", "111"}},
    {'/', {"001", "001", "010", "100", "100"}}, {'+', {"000", "010", "111", "010", "000"}},
    {'<', {"001", "010", "100", "010", "001"}}, {'>', {"100", "010", "001", "010", "100"}},
};

void Canvas::Text(int x, int y, const std::string& text, Rgba c, int scale)
{
    for (size_t n = 0; n < text.size(); ++n) {
        for (const Glyph& glyph : kGlyphs) {
            if (glyph.c != text[n]) {
                continue;
            }
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (glyph.rows[row][col] == '1') {
                        Fill(x + (static_cast<int>(n) * 4 + col) * scale, y + row * scale, scale, scale, c);
                    }
                }
            }
        }
    }
}

Canvas KeyboardHelp()
{
    Canvas c(200, 40, kClear);
    c.Cap(15, 2, 11, 11, "W");
    c.Cap(3, 14, 11, 11, "A");
    c.Cap(15, 14, 11, 11, "S");
    c.Cap(27, 14, 11, 11, "D");
    c.Text(13, 30, "MOVE", kInk, 1);
    c.Cap(48, 8, 11, 11, "F");
    c.Text(46, 24, "KICK", kInk, 1);
    c.Cap(70, 8, 11, 11, "E");
    c.Text(70, 24, "USE", kInk, 1);
    c.Cap(92, 8, 11, 11, "I");
    c.Text(90, 24, "BAG", kInk, 1);
    // The mouse: a rounded body, the left button lit.
    c.Fill(124, 6, 18, 28, kCap);
    c.Frame(124, 6, 18, 28, kDim);
    c.Fill(125, 7, 8, 10, kGold);
    c.Fill(133, 7, 1, 10, kDim);
    c.Fill(124, 17, 18, 1, kDim);
    c.Text(148, 9, "L WAND", kInk, 1);
    c.Text(148, 19, "R FLASK", kInk, 1);
    c.Text(148, 29, "ESC MENU", kDim, 1);
    return c;
}

Canvas GamepadHelp()
{
    Canvas c(200, 40, kClear);
    // The pad: a wide body with two grips, a stick on the left, four face buttons on the right.
    c.Fill(40, 8, 60, 20, kCap);
    c.Fill(34, 14, 10, 20, kCap);
    c.Fill(96, 14, 10, 20, kCap);
    c.Frame(40, 8, 60, 20, kDim);
    c.Ring(52, 18, 0.0f, 4.0f, kDim);
    c.Ring(86, 13, 0.0f, 1.6f, kGold);
    c.Ring(91, 18, 0.0f, 1.6f, kInk);
    c.Ring(81, 18, 0.0f, 1.6f, kInk);
    c.Ring(86, 23, 0.0f, 1.6f, kInk);
    c.Text(2, 4, "LT JUMP", kInk, 1);
    c.Text(2, 30, "STICK", kInk, 1);
    c.Text(112, 4, "RT WAND", kInk, 1);
    c.Text(112, 14, "A USE", kInk, 1);
    c.Text(112, 24, "B KICK", kInk, 1);
    c.Text(112, 34, "Y FLASK", kDim, 1);
    return c;
}

Canvas Logos()
{
    Canvas c(96, 40, kClear);
    c.Centred(2, "TOLVEK", kGold, 3);
    c.Fill(18, 22, 60, 1, kDim);
    c.Centred(28, "VARRIN GAMES", kInk, 1);
    return c;
}

// A title word, shadowed, over a rule that fades towards its ends.
Canvas Title(const std::string& word, Rgba colour)
{
    Canvas c(160, 40, kClear);
    c.Centred(9, word, Rgba{0, 0, 0, 160}, 4);
    c.Centred(7, word, colour, 4);
    for (int x = 10; x < 150; ++x) {
        const int fade = 255 - std::abs(x - 80) * 3;
        c.Fill(x, 33, 1, 1, Rgba{colour.r, colour.g, colour.b, static_cast<uint8_t>(std::max(fade, 0))});
    }
    return c;
}

// [SECTION] The loading screen

// The studio's mark: a lantern with a warm flame over the name.
Canvas StudioLogo()
{
    Canvas c(240, 80, kClear);
    c.Fill(112, 4, 16, 3, kDim);
    c.Frame(108, 8, 24, 30, kInk);
    c.Fill(109, 9, 22, 28, Rgba{60, 44, 28, 255});
    for (int y = 0; y < 16; ++y) {
        const int half = std::max(0, 6 - std::abs(y - 10) / 2 - (y < 8 ? (8 - y) / 2 : 0));
        c.Fill(120 - half, 14 + y, 2 * half, 1, y < 9 ? Rgba{255, 226, 150, 255} : Rgba{238, 150, 60, 255});
    }
    c.Fill(104, 38, 32, 3, kDim);
    c.Centred(50, "VARRIN GAMES", kInk, 3);
    return c;
}

// The game's name in gold over a dark shadow; gleam_x >= 0 lights a slanted band three pixels wide.
Canvas GameTitle(int gleam_x)
{
    Canvas c(160, 40, kClear);
    c.Centred(10, "TOLVEK", Rgba{0, 0, 0, 180}, 5);
    Canvas word(160, 40, kClear);
    word.Centred(8, "TOLVEK", kGold, 5);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 160; ++x) {
            const Rgba p = word.At(x, y);
            if (p.a == 0) {
                continue;
            }
            const int band = x + y / 2 - gleam_x;
            c.Set(x, y, gleam_x >= 0 && band >= 0 && band < 3 ? Rgba{255, 246, 214, 255} : p);
        }
    }
    return c;
}

// Eight frames side by side: the name plain, then the gleam crossing it.
Canvas GameTitleSheet()
{
    Canvas sheet(160 * 8, 40, kClear);
    for (int frame = 0; frame < 8; ++frame) {
        const Canvas title = GameTitle(frame == 0 ? -1 : 10 + (frame - 1) * 24);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 160; ++x) {
                sheet.Set(frame * 160 + x, y, title.At(x, y));
            }
        }
    }
    return sheet;
}

Canvas HangHint()
{
    Canvas c(228, 30, kCap);
    c.Frame(0, 0, 228, 30, kDim);
    c.Centred(6, "LOADING IS TAKING LONG", kInk, 1);
    c.Centred(17, "PRESS SPACE TO LOAD ON ONE THREAD NEXT TIME AND QUIT", kGold, 1);
    return c;
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

bool WriteLoadingSplash(const std::string& ui)
{
    const std::string folder = ui + "/loading_splash/";
    std::filesystem::create_directories(folder);
    return StudioLogo().Scaled(4).Write(folder + "varringames_logo.png") &&
           GameTitleSheet().Write(folder + "tolvek_logo_v3_anim_01.png") &&
           WriteText(
               folder + "tolvek_logo_v3_anim_01.xml",
               "<!-- Written by make_menu_images: the loading screen's title, a gleam running over the "
               "name now and then. -->\n"
               "<Sprite filename=\"data/ui_gfx/loading_splash/tolvek_logo_v3_anim_01.png\" offset_x=\"80\" "
               "offset_y=\"20\" default_animation=\"gleam\">\n"
               "  <RectAnimation name=\"gleam\" pos_x=\"0\" pos_y=\"0\" frame_count=\"8\" "
               "frame_width=\"160\" frame_height=\"40\" frames_per_row=\"8\" frame_wait=\"0.07\" "
               "loop=\"1\" />\n"
               "</Sprite>\n") &&
           HangHint().Scaled(3).Write(folder + "game_hangs.png");
}

Canvas RecordStar()
{
    Canvas c(7, 7, kClear);
    c.Fill(3, 0, 1, 7, kGold);
    c.Fill(0, 3, 7, 1, kGold);
    c.Fill(2, 2, 3, 3, kGold);
    c.Fill(3, 3, 1, 1, Rgba{255, 240, 190, 255});
    return c;
}

Canvas Panel(Rgba border, Rgba face)
{
    Canvas c(24, 24, face);
    c.Frame(0, 0, 24, 24, kClear);
    c.Frame(1, 1, 22, 22, border);
    c.Frame(2, 2, 20, 20, Rgba{70, 70, 74, 255});
    return c;
}

// A nine-piece picture whose border stands 2 pixels short of the centre third: transparent outside it.
Canvas InsetPanel(Rgba border, Rgba face)
{
    constexpr int kSide = 24;
    constexpr int kAt = kSide / 3 - 2;
    Canvas c(kSide, kSide, kClear);
    c.Fill(kAt, kAt, kSide - 2 * kAt, kSide - 2 * kAt, face);
    c.Frame(kAt, kAt, kSide - 2 * kAt, kSide - 2 * kAt, border);
    c.Frame(kAt + 1, kAt + 1, kSide - 2 * kAt - 2, kSide - 2 * kAt - 2, Rgba{70, 70, 74, 255});
    return c;
}

Canvas Box(bool highlight)
{
    Canvas c(16, 16, Rgba{20, 20, 24, 150});
    c.Frame(0, 0, 16, 16, highlight ? kGold : Rgba{90, 88, 84, 200});
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_menu_images <data folder>\n");
        return 1;
    }
    const std::string ui = std::string(argv[1]) + "/ui_gfx";
    for (const char* folder :
         {"/decorations", "/inventory_large", "/pause_menu", "/credits", "/game_over_menu"}) {
        std::filesystem::create_directories(ui + folder);
    }
    const bool ok =
        Canvas(4, 4, Rgba{0, 0, 0, 255}).Write(ui + "/black_screen.png") &&
        Panel(Rgba{160, 160, 164, 255}, Rgba{34, 34, 38, 235})
            .Write(ui + "/decorations/menu_panel_gray.png") &&
        Panel(Rgba{190, 186, 170, 255}, Rgba{24, 22, 26, 230}).Write(ui + "/decorations/menu_panel.png") &&
        InsetPanel(Rgba{160, 160, 164, 255}, Rgba{34, 34, 38, 235})
            .Write(ui + "/decorations/9piece0_gray.png") &&
        Box(false).Write(ui + "/inventory_large/inventory_box.png") &&
        Box(true).Write(ui + "/inventory_large/inventory_box_highlight.png") &&
        KeyboardHelp().Write(ui + "/pause_menu/help_keyboardmouse.png") &&
        GamepadHelp().Write(ui + "/pause_menu/help_gamepad360.png") &&
        Logos().Write(ui + "/credits/logos.png") &&
        Title("GAME OVER", Rgba{176, 40, 32, 255}).Write(ui + "/game_over_menu/game_over.png") &&
        Title("THE END", kGold).Write(ui + "/game_over_menu/game_completed.png") &&
        RecordStar().Write(ui + "/game_over_menu/record.png") && WriteLoadingSplash(ui);
    if (!ok) {
        std::fprintf(stderr, "make_menu_images: could not write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
