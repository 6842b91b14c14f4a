// SPDX-License-Identifier: MIT
// The theme icons that the desktop shows in its menus are the window icon's
// own drawing, pixel for pixel, at every size installed.
#include <QtTest>

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void themeIconsMatchTheWindowIcon_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("xpm");
        QTest::newRow("16") << 16 << "icon128_16.xpm";
        QTest::newRow("32") << 32 << "icon128_32.xpm";
        QTest::newRow("48") << 48 << "icon_48.xpm";
        QTest::newRow("256") << 256 << "icon_256.xpm";
    }

    void themeIconsMatchTheWindowIcon() {
        QFETCH(int, size);
        QFETCH(QString, xpm);
        const QImage theme(QStringLiteral(TILVARA_SOURCE_DIR "/packaging/icons/%1.png").arg(size));
        const QImage window(QStringLiteral(TILVARA_SOURCE_DIR "/res/") + xpm);
        QCOMPARE(theme.size(), QSize(size, size));
        QCOMPARE(theme.convertToFormat(QImage::Format_RGB32), window.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(IconsTest)
#include "icons_test.moc"
