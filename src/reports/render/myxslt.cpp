#include "reports/render/myxslt.h"

#include "gradebook/window/progress.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "reports/render/questiondataview.h"
#include "reports/render/xsltruncache.h"

#include <QByteArray>
#include <QFileInfo>
#include <QMutexLocker>

#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

QMutex xsltMutex;

namespace {

const char del[] = "-";
const int parameterBufferSize = 2048;
const int maxParameterPairs = 8;

// Neither entities nor external DTDs are loaded, and nothing comes from the
// network: a data file reads nothing beyond itself.
const int dataParseOptions = XML_PARSE_NONET;
const int stylesheetParseOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA;

// The folders the running transformation may read from with document():
// its stylesheet's and its data file's, canonical. Guarded by xsltMutex.
struct ReadableFolders
{
    QString templates;
    QString data;
};
ReadableFolders readable;

bool isWithin(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

int readInsideReportFolders(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char *path)
{
    if (!path)
        return 0;
    const QString canonical = QFileInfo(QString::fromUtf8(path)).canonicalFilePath();
    if (canonical.isEmpty())
        return 0;
    if (isWithin(canonical, readable.templates) || isWithin(canonical, readable.data))
        return 1;
    TYO7_DEBUG() << "XSLT read refused:" << canonical;
    return 0;
}

// The libraries are shared with QtWebKit in this process, so their global
// state is set up once and cleared only when the process ends.
class XsltLibraries final
{
public:
    XsltLibraries()
    {
        xmlInitParser();
        xsltInit();
        m_security = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(m_security, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(m_security, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(m_security, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(m_security, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(m_security, XSLT_SECPREF_READ_FILE, readInsideReportFolders);
    }
    ~XsltLibraries()
    {
        xsltFreeSecurityPrefs(m_security);
        xsltCleanupGlobals();
        xmlCleanupParser();
    }
    xsltSecurityPrefsPtr security() const { return m_security; }

private:
    xsltSecurityPrefsPtr m_security = nullptr;
};

XsltLibraries &libraries()
{
    static XsltLibraries instance;
    return instance;
}

// Splits the parameter text in place, strtok style. Returns false (and prints
// nothing) when the text cannot be taken whole: too long, more than eight
// pairs, or a name without its value.
bool splitParameters(const QByteArray &text, char *buffer, std::vector<const char *> &table)
{
    if (text.size() >= parameterBufferSize)
        return false;
    std::memcpy(buffer, text.constData(), size_t(text.size()));
    buffer[text.size()] = '\0';

    std::vector<char *> tokens;
    char *save = nullptr;
    for (char *token = strtok_r(buffer, del, &save); token; token = strtok_r(nullptr, del, &save))
        tokens.push_back(token);
    const size_t pairTokens = tokens.empty() ? 0 : tokens.size() - 1;
    if (pairTokens % 2 != 0 || pairTokens / 2 > size_t(maxParameterPairs))
        return false;

    for (size_t i = 0; i < tokens.size(); ++i) {
        std::printf("token (%s)\n", tokens[i]);
        if (i > 0)
            table.push_back(tokens[i]);
    }
    table.push_back(nullptr);
    return true;
}

QByteArray serialise(xmlDocPtr result, xsltStylesheetPtr style)
{
    xmlChar *bytes = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&bytes, &length, result, style) != 0 || !bytes)
        return QByteArray();
    QByteArray out(reinterpret_cast<const char *>(bytes), length);
    xmlFree(bytes);
    return out;
}

struct RunOutcome
{
    xmlDocPtr result = nullptr;
    bool contextFailed = false;
};

// A stylesheet that strips spaces changes the input document itself: a view
// could not give it back whole.
bool stripsSpaces(xsltStylesheetPtr style)
{
    for (xsltStylesheetPtr s = style; s; s = xsltNextImport(s))
        if (s->stripSpaces || s->stripAll)
            return true;
    return false;
}

RunOutcome transform(xsltStylesheetPtr style, xmlDocPtr data, const char **params)
{
    RunOutcome outcome;
    xsltTransformContextPtr context = xsltNewTransformContext(style, data);
    if (!context) {
        outcome.contextFailed = true;
        return outcome;
    }
    xsltSetCtxtSecurityPrefs(libraries().security(), context);
    xsltSetCtxtParseOptions(context, dataParseOptions);
    outcome.result = xsltApplyStylesheetUser(style, data, params, nullptr, stderr, context);
    outcome.contextFailed = context->state == XSLT_STATE_ERROR
                            || context->state == XSLT_STATE_STOPPED;
    xsltFreeTransformContext(context);
    return outcome;
}

// The compiled stylesheet, from the report's cache when one serves; *owned
// tells whether the caller must free it.
xsltStylesheetPtr loadStylesheet(const QByteArray &path, bool *owned)
{
    XsltRunCache *cache = XsltRunCache::current();
    *owned = !cache;
    if (cache) {
        if (xsltStylesheetPtr kept = cache->stylesheet(path))
            return kept;
    }
    xmlDocPtr styleDoc = xmlReadFile(path.constData(), nullptr, stylesheetParseOptions);
    xsltStylesheetPtr style = styleDoc ? xsltParseStylesheetDoc(styleDoc) : nullptr;
    if (!style) {
        if (styleDoc)
            xmlFreeDoc(styleDoc);
        return nullptr;
    }
    if (cache)
        cache->keepStylesheet(path, style);
    return style;
}

xmlDocPtr loadData(const QByteArray &path, bool *owned)
{
    XsltRunCache *cache = XsltRunCache::current();
    *owned = !cache;
    if (cache) {
        if (xmlDocPtr kept = cache->data(path))
            return kept;
    }
    xmlDocPtr doc = xmlReadFile(path.constData(), nullptr, dataParseOptions);
    if (doc && cache)
        cache->keepData(path, doc);
    return doc;
}

// Everything between taking and releasing the lock; the caller takes the
// progress step once the lock is free, so a run started from the events that
// step lets through cannot wait on itself.
int runLocked(const QByteArray &stylesheet, const QByteArray &data, const QString &outputPath,
              const char **params, bool scratch, const QByteArray &onlyQuestion)
{
    QMutexLocker lock(&xsltMutex);
    bool ownStyle = true;
    xsltStylesheetPtr style = loadStylesheet(stylesheet, &ownStyle);
    if (!style) {
        TYO7_DEBUG() << "stylesheet cannot be read:" << QString::fromUtf8(stylesheet);
        return -1;
    }

    TYO7_DEBUG() << "XSLT data file:" << QString::fromUtf8(data);
    bool ownDoc = true;
    xmlDocPtr doc = loadData(data, &ownDoc);
    readable.templates = QFileInfo(QString::fromUtf8(stylesheet)).canonicalPath();
    readable.data = QFileInfo(QString::fromUtf8(data)).canonicalPath();
    RunOutcome outcome;
    const bool strips = stripsSpaces(style);
    // Stripping takes nodes out of a kept document: its index is read again.
    if (doc && strips && !ownDoc)
        XsltRunCache::current()->forgetQuestionIndex(doc);
    if (doc && !onlyQuestion.isEmpty() && !strips) {
        // A document the report's cache keeps is indexed once for all its runs.
        std::unique_ptr<QuestionDataView::Index> ownIndex;
        if (ownDoc)
            ownIndex = std::make_unique<QuestionDataView::Index>(doc);
        const QuestionDataView view(ownIndex ? *ownIndex : XsltRunCache::current()->questionIndex(doc),
                                    onlyQuestion);
        outcome = transform(style, doc, params);
    } else if (doc) {
        outcome = transform(style, doc, params);
    }
    int code = (outcome.result && !outcome.contextFailed) ? 0 : -1;

    if (outputPath.isEmpty()) {
        if (outcome.result) {
            xsltSaveResultToFile(stdout, outcome.result, style);
            std::fflush(stdout);
        }
    } else {
        const QByteArray bytes = outcome.result ? serialise(outcome.result, style) : QByteArray();
        const AtomicFileWriter::Result written =
            scratch ? AtomicFileWriter::writeScratch(outputPath, bytes) : AtomicFileWriter::write(outputPath, bytes);
        if (!written) {
            std::printf("Error: fopen(%s)\n", outputPath.toUtf8().constData());
            std::fflush(stdout);
        } else if (!outcome.result) {
            code -= 2;
        }
    }

    if (ownStyle)
        xsltFreeStylesheet(style);
    if (outcome.result)
        xmlFreeDoc(outcome.result);
    if (doc && ownDoc)
        xmlFreeDoc(doc);
    readable = ReadableFolders();
    return code;
}

} // namespace

int my_xslt_main(QString stylesheetPath, QString parameters, QString dataPath,
                 QString outputPath, Progress *progress, bool advance, bool scratchOutput,
                 const QByteArray &onlyQuestion)
{
    if (progress->stop)
        return -1;

    const QByteArray stylesheet = stylesheetPath.toUtf8();
    const QByteArray paramText = parameters.toUtf8();
    const QByteArray data = dataPath.toUtf8();

    char buffer[parameterBufferSize];
    std::vector<const char *> table;
    if (!splitParameters(paramText, buffer, table)) {
        TYO7_DEBUG() << "XSLT parameters refused:" << parameters.left(80);
        return -1;
    }
    libraries();

    const int code = runLocked(stylesheet, data, outputPath, table.data(), scratchOutput, onlyQuestion);
    if (advance)
        progress->updateProgressBar(1);
    return code;
}
