// A plain Qt copy of the editor's menu window, the floor of its start: the
// same buttons and texts, with Qt's translations, and nothing behind them.
#include "ExitOnExpose.h"

#include <QApplication>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTranslator qt;
    if (qt.load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt);
    QWidget window;
    window.setWindowTitle(u"Mondora Dided"_s);
    auto* frame = new QGroupBox(u"メニュー"_s, &window);
    auto* menu = new QVBoxLayout(frame);
    for (const QString& text :
         {u"ｸｲｽﾞ作成ｳｲｻﾞｰﾄﾞ"_s, u"設定ﾌｧｲﾙ(data.js)の設定変更"_s, u"ｸｲｽﾞのﾌﾟﾚﾋﾞｭｰ"_s, u"ﾍﾙﾌﾟを開く"_s})
        menu->addWidget(new QPushButton(text, frame));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QPushButton(u"ﾊﾞｰｼﾞｮﾝ情報"_s, &window));
    bottom->addWidget(new QPushButton(u"終了(Ende)"_s, &window));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(frame);
    layout->addLayout(bottom);
    window.setFixedSize(281, 279);
    ExitOnExpose done;
    window.winId();
    window.windowHandle()->installEventFilter(&done);
    window.show();
    return app.exec();
}
