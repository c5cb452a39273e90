#pragma once

#include <QTranslator>

#include <functional>
#include <mutex>

// A translator that fills itself the first time Qt asks it for a text: a
// run that never shows one of Qt's own texts never reads the catalogue.
class DeferredTranslator : public QTranslator
{
public:
    // How to fill a translator; one left empty leaves Qt's texts as Qt
    // wrote them.
    using Loader = std::function<void(QTranslator&)>;

    explicit DeferredTranslator(Loader loader, QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    // Not known to be empty before it is filled, so that Qt asks it.
    bool isEmpty() const override;

private:
    // Fills m_loaded once, from whichever thread asks first.
    const QTranslator& loaded() const;

    Loader m_loader;
    mutable std::once_flag m_once;
    mutable QTranslator m_loaded;
};
