/*
 * Runs the loader at the first translate() call and passes that text and later ones to the
 * translator it filled.
 */
#include "DeferredTranslator.h"

#include <utility>

DeferredTranslator::DeferredTranslator(Loader loader, QObject* parent)
    : QTranslator(parent), m_loader(std::move(loader))
{}

QString DeferredTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                      int n) const
{
    return loaded().translate(context, sourceText, disambiguation, n);
}

bool DeferredTranslator::isEmpty() const
{
    return false;
}

const QTranslator& DeferredTranslator::loaded() const
{
    // If the loader throws, the flag stays unset and the next call tries again.
    std::call_once(m_once, [this] { m_loader(m_loaded); });
    return m_loaded;
}
