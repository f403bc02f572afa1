/*
 * Drives my_xslt_main through a fixture that writes an echo stylesheet and a small data file into
 * a temporary folder, capturing standard output for the length of each run. The echo stylesheet
 * prints both parameters, the data text and a root attribute, so the output file shows what
 * reached the transformation. The tests pin down the parameter-string grammar and its limits, the
 * return codes -1 and -3, and one progress step per started run. They also check that xsltMutex is
 * released and that document() reads, external entities and DTDs stay confined. Finally they check
 * that file writes are refused, that libxml2 process defaults are left alone, and that files are
 * reused inside an XsltRunCache scope.
 */
#include "reporttestbase.h"

#include "reports/render/myxslt.h"
#include "reports/render/xsltruncache.h"
#include "support/logcapture.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include <libxml/globals.h>
#include <libxml/parser.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Captures what the process writes on one of its standard streams while it
// lives.
class StreamCapture
{
public:
    // Flushing first keeps earlier buffered output out of the capture. The stream's descriptor is
    // duplicated and then pointed at the file; closing the FILE afterwards is harmless because
    // dup2 gave the stream its own reference to the file.
    StreamCapture(FILE *stream, const QString &path)
        : m_stream(stream)
        , m_path(path)
    {
        std::fflush(m_stream);
        m_saved = dup(fileno(m_stream));
        FILE *file = std::fopen(path.toUtf8().constData(), "w");
        dup2(fileno(file), fileno(m_stream));
        std::fclose(file);
    }
    ~StreamCapture() { restore(); }
    // Restoring before reading flushes every pending write into the file and sends later output
    // back to the real stream.
    QString text()
    {
        restore();
        QFile file(m_path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        return QString::fromUtf8(bytes.constData(), bytes.size());
    }

private:
    // Because m_saved is reset to -1, a second call, as when text is followed by the destructor,
    // does nothing.
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(m_stream);
        dup2(m_saved, fileno(m_stream));
        close(m_saved);
        m_saved = -1;
    }
    FILE *m_stream;
    QString m_path;
    int m_saved = -1;
};

// QN and other default to Q0 and none, so output beginning "QN=Q0;other=none;" shows that no
// parameter reached the transformation.
const char *const echoStylesheet = R"XSL(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:param name="QN" select="'Q0'"/>
  <xsl:param name="other" select="'none'"/>
  <xsl:template match="/">QN=<xsl:value-of select="$QN"/>;other=<xsl:value-of select="$other"/>;data=<xsl:value-of select="normalize-space(/)"/>;attr=<xsl:value-of select="/*/@a"/></xsl:template>
</xsl:stylesheet>
)XSL";

class MyXsltTest : public ReportTestBase
{
protected:
    void SetUp() override
    {
        ReportTestBase::SetUp();
        m_style = m_folder.writeFile(QStringLiteral("echo.xsl"), echoStylesheet);
        m_data = m_folder.writeFile(QStringLiteral("data.xml"), "<r>hello</r>");
        m_out = m_folder.filePath(QStringLiteral("out.txt"));
    }
    // Empty style or data select the fixture files. A null out selects out.txt, while an empty but
    // non-null out passes an empty output path, and the result then appears on standard output, as
    // OutcomesOfOneRun checks.
    int run(const QString &params, QString *printed = nullptr, const QString &data = QString(),
            const QString &out = QString(), const QString &style = QString())
    {
        StreamCapture capture(stdout, m_folder.filePath(QStringLiteral("stdout.txt")));
        const int code = my_xslt_main(style.isEmpty() ? m_style : style, params, data.isEmpty() ? m_data : data,
                                      out.isNull() ? m_out : out, m_progress.get(), true);
        const QString text = capture.text();
        if (printed)
            *printed = text;
        return code;
    }
    QString output() const { return QString::fromUtf8(m_folder.readFile(QStringLiteral("out.txt"))); }

    QString m_style;
    QString m_data;
    QString m_out;
};

struct ParameterCase
{
    const char *parameters;
    const char *tokens;
    const char *result;
};

TEST_F(MyXsltTest, ParameterStringsFollowTheGrammar)
{
    // Dashes separate tokens; runs of dashes and a leading dash are skipped. After param, tokens
    // pair as a name and then a quoted value, and each token is printed as a trace line. param
    // alone passes nothing, while param-QN-"7"-other-"x" yields QN=7;other=x.
    const ParameterCase cases[] = {
        {"", "", "QN=Q0;other=none;"},
        {"param-QN-\"3\"", "token (param)\ntoken (QN)\ntoken (\"3\")\n", "QN=3;other=none;"},
        {"param--QN--\"3\"", "token (param)\ntoken (QN)\ntoken (\"3\")\n", "QN=3;other=none;"},
        {"-param-QN-\"3\"", "token (param)\ntoken (QN)\ntoken (\"3\")\n", "QN=3;other=none;"},
        {"param", "token (param)\n", "QN=Q0;other=none;"},
        {"param-QN-\"7\"-other-\"x\"", "token (param)\ntoken (QN)\ntoken (\"7\")\ntoken (other)\ntoken (\"x\")\n",
         "QN=7;other=x;"},
    };
    for (const ParameterCase &c : cases) {
        QString printed;
        EXPECT_EQ(0, run(QString::fromUtf8(c.parameters), &printed)) << c.parameters;
        EXPECT_EQ(QString::fromUtf8(c.tokens), printed) << c.parameters;
        EXPECT_TRUE(output().startsWith(QString::fromUtf8(c.result))) << c.parameters << " " << output().toStdString();
    }
}

// Every run profiles its templates; libxslt writes the table on standard
// error, whether the debug log is on or not.
TEST_F(MyXsltTest, TemplateProfileGoesToStandardError)
{
    // Runs once with the debug category on and once filtered off. In both cases the profile table
    // must reach standard error and never the captured log messages.
    for (const bool debugOn : {true, false}) {
        LogCapture log;
        if (!debugOn)
            QLoggingCategory::setFilterRules(QStringLiteral("tyo7Category.debug=false"));
        StreamCapture capture(stderr, m_folder.filePath(QStringLiteral("stderr.txt")));
        EXPECT_EQ(0, run(QString()));
        const QString profile = capture.text();
        EXPECT_TRUE(profile.contains(QStringLiteral("Calls"))) << debugOn << " " << profile.toStdString();
        EXPECT_TRUE(profile.contains(QStringLiteral("Total"))) << debugOn << " " << profile.toStdString();
        for (const QString &message : log.messages())
            EXPECT_FALSE(message.contains(QStringLiteral("Calls"))) << message.toStdString();
    }
    // Empty rules drop the filter set above so it cannot leak into later tests.
    QLoggingCategory::setFilterRules(QString());
}

TEST_F(MyXsltTest, RefusedParameterStringsRunNothing)
{
    QString nine = QStringLiteral("param");
    for (int i = 0; i < 9; ++i)
        nine += QStringLiteral("-p%1-\"%1\"").arg(i);
    QString eight = QStringLiteral("param");
    for (int i = 0; i < 8; ++i)
        eight += QStringLiteral("-p%1-\"%1\"").arg(i);
    // Each refused string must return -1 before anything happens: nothing printed, no output file
    // and no progress step. The final run with eight pairs succeeds, so nine is the first count
    // over the limit.
    const QString cases[] = {
        QStringLiteral("param-QN-\"a-b\""),                    // a value holding "-" leaves a name alone
        QStringLiteral("param-QN"),                            // a name without its value
        nine,                                                  // more than eight pairs
        QStringLiteral("param-QN-\"%1\"").arg(QString(2040, QLatin1Char('x'))),  // 2048 bytes and more
    };
    for (const QString &parameters : cases) {
        // Removed first so that a file left by an earlier case cannot mask one written by this
        // case.
        QFile::remove(m_out);
        const qint64 before = m_progress->value();
        QString printed;
        EXPECT_EQ(-1, run(parameters, &printed)) << parameters.left(40).toStdString();
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(m_out));
        EXPECT_EQ(before, m_progress->value());
    }
    EXPECT_EQ(0, run(eight));
}

// A stop already set on entry makes the run return -1 without printing, writing or taking a
// progress step.
TEST_F(MyXsltTest, StopOnEntryDoesNothing)
{
    m_progress->stop = true;
    const qint64 before = m_progress->value();
    QString printed;
    EXPECT_EQ(-1, run(QStringLiteral("param-QN-\"3\""), &printed));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_out));
    EXPECT_EQ(before, m_progress->value());
}

TEST_F(MyXsltTest, OutcomesOfOneRun)
{
    QString printed;
    EXPECT_EQ(0, run(QString(), &printed, QString(), QStringLiteral("")));
    EXPECT_TRUE(printed.startsWith(QStringLiteral("QN=Q0;other=none;data=hello;"))) << printed.toStdString();

    const QString missingFolder = m_folder.filePath(QStringLiteral("nowhere/out.txt"));
    // An output file that cannot be opened is reported on standard output, yet the run still
    // returns 0.
    EXPECT_EQ(0, run(QString(), &printed, QString(), missingFolder));
    EXPECT_EQ(QStringLiteral("Error: fopen(%1)\n").arg(missingFolder), printed);
    EXPECT_FALSE(QFileInfo::exists(missingFolder));

    const QString broken = m_folder.writeFile(QStringLiteral("broken.xml"), "<r><unclosed></r>");
    // Data that does not parse gives -3 when writing to a file, and out.txt then exists but is
    // empty. With an empty output path, the same data gives -1.
    EXPECT_EQ(-3, run(QString(), nullptr, broken));
    EXPECT_TRUE(QFileInfo::exists(m_out));
    EXPECT_EQ(0, QFileInfo(m_out).size());
    EXPECT_EQ(-1, run(QString(), nullptr, broken, QStringLiteral("")));

    const QString stopping = m_folder.writeFile(QStringLiteral("stopping.xsl"), R"XSL(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/">before<xsl:message terminate="yes">stop</xsl:message></xsl:template>
</xsl:stylesheet>
)XSL");
    // libxslt drops the result of a stopped transformation: nothing to write.
    EXPECT_EQ(-3, run(QString(), nullptr, QString(), QString(), stopping));
    // With an empty output path, the terminated stylesheet gives -1 rather than the -3 seen when
    // writing to a file.
    EXPECT_EQ(-1, run(QString(), nullptr, QString(), QStringLiteral(""), stopping));
}

TEST_F(MyXsltTest, EveryRunThatStartedTakesOneStep)
{
    // Every run that starts takes exactly one step, whether it fails or not: two good runs and two
    // unreadable stylesheets add 4.
    const qint64 before = m_progress->value();
    run(QString());
    run(QStringLiteral("param-QN-\"2\""));
    EXPECT_EQ(before + 2, m_progress->value());

    // A stylesheet that cannot be read ends the run after releasing
    // everything: the step is taken and the lock is free again.
    const QString missing = m_folder.filePath(QStringLiteral("missing.xsl"));
    EXPECT_EQ(-1, run(QString(), nullptr, QString(), QString(), missing));
    const QString garbage = m_folder.writeFile(QStringLiteral("garbage.xsl"), "<not a stylesheet");
    EXPECT_EQ(-1, run(QString(), nullptr, QString(), QString(), garbage));
    EXPECT_EQ(before + 4, m_progress->value());
    // A successful tryLock proves no run left xsltMutex held, and unlocking leaves it free for
    // later tests.
    ASSERT_TRUE(xsltMutex.tryLock());
    xsltMutex.unlock();
}

TEST_F(MyXsltTest, ProgressStepRunsAfterTheLockIsFree)
{
    bool lockFree = false;
    int nested = 99;
    // The zero-delay timer can only fire if the event loop is processed while run is in progress.
    // So lockFree becoming true shows that xsltMutex was free at that moment, and nested returning
    // 0 shows that a second run could start from inside the first.
    QTimer::singleShot(0, [&] {
        lockFree = xsltMutex.tryLock();
        if (lockFree)
            xsltMutex.unlock();
        nested = my_xslt_main(m_style, QString(), m_data, m_folder.filePath(QStringLiteral("nested.txt")),
                              m_progress.get(), false);
    });
    EXPECT_EQ(0, run(QString()));
    EXPECT_TRUE(lockFree);
    EXPECT_EQ(0, nested);
}

TEST_F(MyXsltTest, RunsLeaveTheLibrariesProcessWideStateAlone)
{
    // Other users of libxml2 in the process (QtWebKit) keep their defaults
    // and their documents across report runs.
    const int entities = xmlSubstituteEntitiesDefault(0);
    const int dtds = xmlLoadExtDtdDefaultValue;
    xmlLoadExtDtdDefaultValue = 0;
    // 16 is the byte length of "<kept>yes</kept>", and the held document must still read "yes"
    // after both runs.
    xmlDocPtr held = xmlReadMemory("<kept>yes</kept>", 16, "held.xml", nullptr, 0);
    ASSERT_NE(nullptr, held);

    EXPECT_EQ(0, run(QStringLiteral("param-QN-\"3\"")));
    EXPECT_EQ(0, run(QString()));

    EXPECT_EQ(0, xmlSubstituteEntitiesDefault(entities));
    EXPECT_EQ(0, xmlLoadExtDtdDefaultValue);
    xmlLoadExtDtdDefaultValue = dtds;
    xmlChar *text = xmlNodeGetContent(xmlDocGetRootElement(held));
    EXPECT_STREQ("yes", reinterpret_cast<const char *>(text));
    xmlFree(text);
    xmlFreeDoc(held);
}

// One file pulls text through an external entity, the other through an external DTD whose default
// attribute the echo stylesheet would print after attr=. Only the absence of SECRET is checked,
// not the return code.
TEST_F(MyXsltTest, DataReadsNothingBeyondItself)
{
    m_folder.writeFile(QStringLiteral("secret.txt"), "SECRET-ENTITY");
    m_folder.writeFile(QStringLiteral("outside.dtd"),
                       "<!ENTITY y \"SECRET-DTD\">\n<!ATTLIST r a CDATA \"SECRET-DEFAULT\">\n");
    const QString entity = m_folder.writeFile(QStringLiteral("entity.xml"),
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\">]>\n<r>a&x;b</r>\n");
    const QString dtd = m_folder.writeFile(QStringLiteral("dtd.xml"),
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"outside.dtd\">\n<r>plain</r>\n");
    for (const QString &data : {entity, dtd}) {
        run(QString(), nullptr, data);
        EXPECT_FALSE(output().contains(QLatin1String("SECRET"))) << output().toStdString();
    }
}

TEST_F(MyXsltTest, StylesheetCannotWriteFiles)
{
    const QString target = m_folder.filePath(QStringLiteral("written.txt"));
    // arg puts the target's absolute path into href, so a permitted write would create written.txt
    // in the fixture folder.
    const QString writer = m_folder.writeFile(QStringLiteral("writer.xsl"), QStringLiteral(R"XSL(<?xml version="1.0"?>
<xsl:stylesheet version="1.1" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/">main<xsl:document href="%1" method="text">stolen</xsl:document></xsl:template>
</xsl:stylesheet>
)XSL").arg(target).toUtf8());
    EXPECT_EQ(-3, run(QString(), nullptr, QString(), QString(), writer));
    EXPECT_EQ(0, QFileInfo(m_out).size());
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(MyXsltTest, StylesheetStillReadsItsLocalTable)
{
    // Confinement still lets document() read table.xml from the folder holding the stylesheet.
    m_folder.writeFile(QStringLiteral("table.xml"), "<strings><string id=\"27\">AA</string></strings>");
    const QString reader = m_folder.writeFile(QStringLiteral("reader.xsl"), R"XSL(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/"><xsl:value-of select="document('table.xml')/strings/string[@id='27']"/></xsl:template>
</xsl:stylesheet>
)XSL");
    EXPECT_EQ(0, run(QString(), nullptr, QString(), QString(), reader));
    EXPECT_EQ(QStringLiteral("AA"), output());
}

struct ReadCase
{
    const char *what;
    const char *uri;        // %T: the template folder, %D: the data folder, %O: a folder of neither
    int code;
    const char *output;
};

TEST_F(MyXsltTest, DocumentReadsOnlyInsideTheTemplateAndDataFolders)
{
    const QString templates = m_folder.filePath(QStringLiteral("templates"));
    const QString dataFolder = m_folder.filePath(QStringLiteral("data"));
    const QString other = m_folder.filePath(QStringLiteral("other"));
    m_folder.writeFile(QStringLiteral("templates/table.xml"), "<v>TABLE</v>");
    m_folder.writeFile(QStringLiteral("data/extra/inside.xml"), "<v>DATA</v>");
    m_folder.writeFile(QStringLiteral("other/secret.xml"), "<v>SECRET</v>");
    m_folder.writeFile(QStringLiteral("secret.xml"), "<v>SECRET</v>");
    // The symbolic link sits inside templates but points into other, so the check has to follow
    // links rather than just compare paths.
    ASSERT_TRUE(QFile::link(m_folder.filePath(QStringLiteral("other/secret.xml")), templates + QStringLiteral("/link.xml")));
    const QString data = m_folder.writeFile(QStringLiteral("data/data.xml"), "<r>hello</r>");

    const ReadCase cases[] = {
        {"beside the stylesheet", "table.xml", 0, "[TABLE]"},
        {"below the data folder", "%D/extra/inside.xml", 0, "[DATA]"},
        {"as a file URI", "file://%T/table.xml", 0, "[TABLE]"},
        // A refused read ends the transformation without a result.
        {"up out of the templates", "../secret.xml", -3, ""},
        {"another folder", "%O/secret.xml", -3, ""},
        {"another folder as a file URI", "file://%O/secret.xml", -3, ""},
        {"a link leading out", "link.xml", -3, ""},
        {"a folder that only begins like the data folder", "%D-x/secret.xml", -3, ""},
    };
    // data-x starts with the data folder's path, so a plain prefix comparison would wrongly accept
    // it.
    m_folder.writeFile(QStringLiteral("data-x/secret.xml"), "<v>SECRET</v>");
    for (const ReadCase &c : cases) {
        const QString uri = QString::fromUtf8(c.uri)
                                .replace(QLatin1String("%T"), templates)
                                .replace(QLatin1String("%D"), dataFolder)
                                .replace(QLatin1String("%O"), other);
        // reader.xsl is rewritten inside templates for each case, which makes templates the
        // stylesheet folder, while data/data.xml makes data the data folder.
        const QString reader = m_folder.writeFile(QStringLiteral("templates/reader.xsl"), QStringLiteral(R"XSL(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/">[<xsl:value-of select="document('%1')/v"/>]</xsl:template>
</xsl:stylesheet>
)XSL").arg(uri).toUtf8());
        EXPECT_EQ(c.code, run(QString(), nullptr, data, QString(), reader)) << c.what;
        EXPECT_EQ(QString::fromUtf8(c.output), output()) << c.what;
    }
}

TEST_F(MyXsltTest, RunsUnderOneCacheReadEachFileOnce)
{
    const QString data = m_folder.writeFile(QStringLiteral("cached.xml"), "<r>first</r>");
    {
        // For as long as the cache lives, the second run still sees the first data and stylesheet
        // although both files changed, and the new parameter value still applies.
        XsltRunCache cache;
        EXPECT_EQ(0, run(QString(), nullptr, data));
        EXPECT_TRUE(output().contains(QLatin1String("data=first"))) << output().toStdString();
        // Within one report the files stand still; a change is not read.
        m_folder.writeFile(QStringLiteral("cached.xml"), "<r>second</r>");
        m_folder.writeFile(QStringLiteral("echo.xsl"), "<not a stylesheet");
        EXPECT_EQ(0, run(QStringLiteral("param-QN-\"4\""), nullptr, data));
        EXPECT_TRUE(output().contains(QLatin1String("QN=4;other=none;data=first"))) << output().toStdString();
    }
    // Once the cache is gone every run reads its files again.
    EXPECT_EQ(-1, run(QString(), nullptr, data));
    m_folder.writeFile(QStringLiteral("echo.xsl"), echoStylesheet);
    EXPECT_EQ(0, run(QString(), nullptr, data));
    EXPECT_TRUE(output().contains(QLatin1String("data=second"))) << output().toStdString();
    // Confirms that the runs made under the cache also left xsltMutex free.
    ASSERT_TRUE(xsltMutex.tryLock());
    xsltMutex.unlock();
}

} // namespace
