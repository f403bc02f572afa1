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

void XsltRunCache::keepData(const QByteArray &path, _xmlDoc *doc)
{
    m_data.insert(path, doc);
}
