// SPDX-License-Identifier: MIT
// What start-up costs before any of the game: one 585 x 323 window with nothing of the
// program in it, measured with the same tool as the game (bench/startup.sh --floor).
//   floor_window            a bare Qt Widgets window, nothing drawn but a fill
//   floor_window --menu     with a Qt menu bar and a line of text drawn through Qt's fonts
//   floor_window --freetype with text drawn by FreeType straight from the font files, no
//                           menu bar and no font configuration read
#include <fcntl.h>
#include <ft2build.h>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>
#include FT_FREETYPE_H
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <string>

namespace {

FT_Library g_ft = nullptr;

unsigned long ReadAt(FT_Stream s, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return 0;
    const ssize_t n = pread(int(s->descriptor.value), buffer, count, off_t(offset));
    return n < 0 ? 0 : (unsigned long)n;
}
void CloseStream(FT_Stream s) { close(int(s->descriptor.value)); }

// A face read by pread on demand rather than mapped whole, so only the tables and
// glyphs used are ever in memory.
struct Face {
    FT_Face face = nullptr;
    FT_StreamRec stream{};
    std::map<char32_t, std::pair<QImage, QPoint>> glyphs;
    std::map<char32_t, int> advances;

    Face(const char* file, int px, int stretchPercent = 100) {
        const int fd = open(file, O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0) return;
        stream.descriptor.value = fd;
        stream.size = (unsigned long)st.st_size;
        stream.read = ReadAt;
        stream.close = CloseStream;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &stream;
        if (FT_Open_Face(g_ft, &args, 0, &face) != 0)
            face = nullptr;
        else
            FT_Set_Pixel_Sizes(face, FT_UInt(px * stretchPercent / 100), FT_UInt(px));
    }

    int Draw(QPainter& p, int x, int y, const std::u32string& text, QRgb colour) {
        if (!face) return x;
        for (char32_t c : text) {
            auto it = glyphs.find(c);
            if (it == glyphs.end()) {
                FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
                const FT_GlyphSlot g = face->glyph;
                QImage img(int(std::max(1u, g->bitmap.width)), int(std::max(1u, g->bitmap.rows)),
                           QImage::Format_ARGB32_Premultiplied);
                img.fill(0);
                for (unsigned r = 0; r < g->bitmap.rows; ++r)
                    for (unsigned q = 0; q < g->bitmap.width; ++q)
                        img.setPixel(int(q), int(r),
                                     qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour),
                                                        g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + q])));
                it = glyphs.emplace(c, std::make_pair(img, QPoint(g->bitmap_left, g->bitmap_top))).first;
                advances[c] = int(g->advance.x >> 6);
            }
            p.drawImage(x + it->second.second.x(), y - it->second.second.y(), it->second.first);
            x += advances[c];
        }
        return x;
    }
};

enum class Mode { Bare, Menu, FreeType };
Mode g_mode = Mode::Bare;

class Client : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        if (g_mode == Mode::Menu) {
            p.drawText(20, 50, QStringLiteral("Ходы: 100"));
        } else if (g_mode == Mode::FreeType) {
            const char* dir = "/usr/share/fonts/truetype/liberation2/";
            static Face menu((std::string(dir) + "LiberationSans-Regular.ttf").c_str(), 11);
            static Face bold((std::string(dir) + "LiberationSans-Bold.ttf").c_str(), 21, 60);
            static Face big((std::string(dir) + "LiberationSans-Bold.ttf").c_str(), 107);
            static Face serif((std::string(dir) + "LiberationSerif-Regular.ttf").c_str(), 16);
            menu.Draw(p, 30, 14, U"Игра  Параметры  Справка", 0xff000000);
            for (int i = 0; i < 6; ++i) bold.Draw(p, 20, 60 + 25 * i, U"Ходы: 100 Время 0:00", 0xff000080);
            big.Draw(p, 300, 200, U"ПЯ", 0xff808080);
            serif.Draw(p, 300, 260, U"Команда Tilvara 2026", 0xff000000);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--menu") == 0) g_mode = Mode::Menu;
        if (std::strcmp(argv[i], "--freetype") == 0) g_mode = Mode::FreeType;
    }
    QApplication app(argc, argv);
    if (g_mode == Mode::FreeType) FT_Init_FreeType(&g_ft);
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    layout->setContentsMargins(0, 0, 0, 0);
    if (g_mode == Mode::Menu) {
        auto* bar = new QMenuBar;
        for (const char* title : {"&Игра", "&Параметры", "&Справка"}) bar->addMenu(QString::fromUtf8(title));
        layout->setMenuBar(bar);
    }
    auto* client = new Client;
    client->setFixedSize(585, 323);
    layout->addWidget(client);
    top.show();
    return app.exec();
}
