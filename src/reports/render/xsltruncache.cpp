/*
 * Keeps libxslt stylesheets and libxml documents alive for the lifetime of one object.
 * Constructing one pushes it onto a stack threaded through `innermost` and m_previous, and
 * destroying it pops it and frees all it kept. Caches must be destroyed in reverse order of
 * construction; otherwise innermost would be left pointing at a freed cache.
 */
#include "reports/render/xsltruncache.h"

#include "reports/render/myxslt.h"

#include <QMutexLocker>

#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>

namespace {

XsltRunCache *innermost = nullptr;

} // namespace

XsltRunCache::XsltRunCache()
    : m_previous(innermost)
{
    innermost = this;
}

XsltRunCache::~XsltRunCache()
{
    innermost = m_previous;
    QMutexLocker lock(&xsltMutex);
    // The indexes were built from the kept documents, so they are dropped before those documents
    // are freed.
    m_questionIndexes.clear();
    for (xsltStylesheetPtr style : qAsConst(m_stylesheets))
        xsltFreeStylesheet(style);
    for (xmlDocPtr doc : qAsConst(m_data))
        xmlFreeDoc(doc);
}

XsltRunCache *XsltRunCache::current()
{
    return innermost;
}

_xsltStylesheet *XsltRunCache::stylesheet(const QByteArray &path) const
{
    return m_stylesheets.value(path, nullptr);
}

_xmlDoc *XsltRunCache::data(const QByteArray &path) const
{
    return m_data.value(path, nullptr);
}

void XsltRunCache::keepStylesheet(const QByteArray &path, _xsltStylesheet *style)
{
    m_stylesheets.insert(path, style);
}

const QuestionDataView::Index &XsltRunCache::questionIndex(_xmlDoc *doc)
{
    auto it = m_questionIndexes.find(doc);
    // An index is built on the first request for a document pointer; later calls return the same
    // one until forgetQuestionIndex or destruction.
    if (it == m_questionIndexes.end())
        it = m_questionIndexes.insert(doc, std::make_shared<const QuestionDataView::Index>(doc));
    return **it;
}

void XsltRunCache::forgetQuestionIndex(_xmlDoc *doc)
{
    m_questionIndexes.remove(doc);
}

void XsltRunCache::keepData(const QByteArray &path, _xmlDoc *doc)
{
    m_data.insert(path, doc);
}
