/*
 * Shows a help book in two text browsers side by side. open() reads the contents page itself to
 * find its first link, then loads the contents on the left and that link's page on the right.
 * Later clicks on either side go through one handler, which changes only the right-hand browser or
 * hands the address to the desktop.
 */
#include "HelpWindow.h"

#include "AppIdentity.h"
#include "ProgramIcon.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QTextBrowser* browser(const QString& name, QWidget* parent)
{
    auto* b = new QTextBrowser(parent);
    b->setObjectName(name);
    // The browser then only reports a click through anchorClicked; otherwise a link in the
    // contents would replace the contents.
    b->setOpenLinks(false);
    return b;
}

bool isInBook(const QUrl& url)
{
    return url.isRelative() || url.isLocalFile();
}

// The first page the contents page links to.
QString firstPage(const QString& html)
{
    static const QRegularExpression link(u"href=\"([^\"#:]+\\.html)\""_s);
    return link.match(html).captured(1);
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"HelpWindow"_s);
    setWindowTitle(AppIdentity::title() + u" ﾍﾙﾌﾟ"_s);
    setWindowIcon(ProgramIcon::icon());
    m_contents = browser(u"contents"_s, this);
    m_page = browser(u"page"_s, this);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_page);
    splitter->setStretchFactor(1, 3);
    (new QVBoxLayout(this))->addWidget(splitter);
    resize(820, 560);

    auto follow = [this](const QUrl& url) {
        if (isInBook(url))
            m_page->setSource(url);
        else
            QDesktopServices::openUrl(url);
    };
    connect(m_contents, &QTextBrowser::anchorClicked, this,
            [this, follow](const QUrl& url) { follow(m_contents->source().resolved(url)); });
    connect(m_page, &QTextBrowser::anchorClicked, this,
            [this, follow](const QUrl& url) { follow(m_page->source().resolved(url)); });
}

QString HelpWindow::open(const QString& contentsPath)
{
    QFile file(contentsPath);
    // Returning here leaves both browsers as they were.
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QString html = QString::fromUtf8(file.readAll());
    const QUrl contents = QUrl::fromLocalFile(contentsPath);
    m_contents->setSource(contents);
    const QString first = firstPage(html);
    m_page->setSource(first.isEmpty() ? contents : contents.resolved(QUrl(first)));
    return {};
}
