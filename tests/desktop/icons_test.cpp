// SPDX-License-Identifier: MIT
// The theme icons that the desktop shows in its menus are renderings of their one
// source, the scalable icon installed beside them, and show the desktop through
// wherever the drawing has no tile.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void pngsAreTheSvgRendered_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 256}) QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void pngsAreTheSvgRendered() {
        QFETCH(int, size);
        const QString dir = QStringLiteral(TILVARA_SOURCE_DIR "/packaging/icons/");
        const QImage png = QImage(dir + QStringLiteral("%1.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(png.size(), QSize(size, size));

        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("icon.png"));
        QProcess rsvg;
        rsvg.start(QStringLiteral("rsvg-convert"),
                   {QStringLiteral("--width"), QString::number(size), QStringLiteral("--height"), QString::number(size),
                    QStringLiteral("--output"), out, dir + QStringLiteral("tilvara.svg")});
        QVERIFY2(rsvg.waitForFinished(20000) && rsvg.exitCode() == 0, rsvg.readAllStandardError().constData());
        QCOMPARE(png, QImage(out).convertToFormat(QImage::Format_ARGB32));

        // The margin and the gap between the tiles are clear, the tiles opaque.
        const int quarter = size / 4;
        for (QPoint clear : {QPoint(0, 0), QPoint(size - 1, size - 1), QPoint(size / 2, quarter),
                             QPoint(quarter, size / 2), QPoint(size / 2, size / 2)})
            QCOMPARE(qAlpha(png.pixel(clear)), 0);
        for (QPoint tile : {QPoint(quarter, quarter), QPoint(size - quarter - 1, size - quarter - 1)})
            QCOMPARE(qAlpha(png.pixel(tile)), 255);
    }
};

QTEST_MAIN(IconsTest)
#include "icons_test.moc"
