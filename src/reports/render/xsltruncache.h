#pragma once

#include "reports/render/questiondataview.h"

#include <QByteArray>
#include <QHash>

#include <memory>

struct _xmlDoc;
struct _xsltStylesheet;

// Keeps, for as long as it lives, every stylesheet the XSLT runner compiles
// and every data file it parses, so the many runs of one report over one data
// file parse each of them once. A report's files do not change while it is
// made; the cache is dropped as soon as the report's runs are over, so the
// next report reads fresh files. Only the thread that makes reports may hold
// one; caches nest, the innermost one serving.
class XsltRunCache final
{
public:
    XsltRunCache();
    ~XsltRunCache();
    XsltRunCache(const XsltRunCache &) = delete;
    XsltRunCache &operator=(const XsltRunCache &) = delete;

    // The cache that serves the runner now, or nullptr.
    static XsltRunCache *current();

    // What was kept under the file's path, or nullptr. Kept objects belong to
    // the cache: callers never free them.
    _xsltStylesheet *stylesheet(const QByteArray &path) const;
    _xmlDoc *data(const QByteArray &path) const;
    void keepStylesheet(const QByteArray &path, _xsltStylesheet *style);
    void keepData(const QByteArray &path, _xmlDoc *doc);
    // The question lists of a data document the cache keeps, read once.
    const QuestionDataView::Index &questionIndex(_xmlDoc *doc);
    void forgetQuestionIndex(_xmlDoc *doc);

private:
    XsltRunCache *m_previous = nullptr;
    QHash<QByteArray, _xsltStylesheet *> m_stylesheets;
    QHash<QByteArray, _xmlDoc *> m_data;
    QHash<_xmlDoc *, std::shared_ptr<const QuestionDataView::Index>> m_questionIndexes;
};
