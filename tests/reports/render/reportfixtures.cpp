/*
 * Writes the XML data files and JPEG pictures that the report tests feed to the report makers, in
 * place of real session data. Each of the three summary writers builds its document in memory with
 * QXmlStreamWriter from a fixture struct, fills it with fixed figures plus the counts and texts
 * the fixture sets, and then hands the bytes to save. The session summary writer also calls
 * writePicture for each question's two pictures. writePicture caches encoded JPEGs by size in a
 * function-level static, so many questions of one large size cost one encoding.
 */
#include "reportfixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QXmlStreamWriter>

namespace {

// Creates the parent folder first, so a path inside a folder that does not exist yet can still be
// written; any earlier file at the path is truncated.
void save(const QString &path, const QByteArray &bytes)
{
    // QFileInfo comes in through the QDir and QFile headers rather than its own include.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// A slide as a screenshot shows it: a shaded background, lines of text, a
// bar chart and a photograph (here noise, which a JPEG keeps as detail).
void paintSlide(QImage &image)
{
    // Every coordinate below is a fraction of the picture's size, so the layout scales with
    // whatever width and height writePicture is given.
    const int w = image.width();
    const int h = image.height();
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0, QColor(235, 240, 250));
    shade.setColorAt(1, QColor(190, 205, 230));
    painter.fillRect(image.rect(), shade);
    QFont font = painter.font();
    // For a 1080-pixel-high picture this is 36 pixels; the floor of 8 keeps the text readable on
    // small pictures.
    font.setPixelSize(qMax(8, h / 30));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Baselines step by a sixth of the height plus line times an eighteenth: at height 1080 they
    // run 180, 240 and so on up to 840 for the twelfth line.
    for (int line = 0; line < 12; ++line)
        painter.drawText(w / 20, h / 6 + line * h / 18,
                         QStringLiteral("%1. Which force keeps the moon in its orbit around the earth?").arg(line + 1));
    const QColor bars[] = {QColor(200, 60, 60), QColor(60, 160, 60), QColor(60, 90, 200), QColor(220, 170, 40)};
    for (int bar = 0; bar < 4; ++bar) {
        // For 1920 by 1080 the bars are 154, 231, 308 and 385 pixels high. They stand on y = 972,
        // start at x = 960, 1120, 1280 and 1440, and are 120 wide.
        const int barHeight = (bar + 2) * h / 14;
        painter.fillRect(w / 2 + bar * w / 12, h * 9 / 10 - barHeight, w / 16, barHeight, bars[bar]);
    }
    // Painting is ended before the loop below writes pixels straight into the image's scan lines.
    painter.end();
    // A fixed seed gives the same noise on every run, so pictures of one size always encode to the
    // same bytes.
    quint32 seed = 12345;
    for (int y = h / 10; y < h / 2; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = w * 11 / 20; x < w * 19 / 20; ++x) {
            // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
            seed = seed * 1664525u + 1013904223u;
            // Keeps the top five bits, so grain is 0 to 31.
            const int grain = int(seed >> 27);
            // Red runs 90 to 180, green 120 to 200 and blue 80 to 173. The channels never exceed
            // 255, and the x and y terms add texture across the patch.
            row[x] = qRgb(90 + x % 60 + grain, 120 + y % 50 + grain, 80 + grain * 3);
        }
    }
}

// Parallel to columnHeadings by index: entry c of both lists describes one identifier column, and
// both have exactly three entries.
const char *const columnAttributes[] = {"@name", "@StudentId", "@RemoteId"};
const char *const columnHeadings[] = {"Name", "Student ID", "Remote ID"};

} // namespace

namespace ReportFixtures {

// Returns nothing and writes a JPEG of the given size to path, creating its folder if needed.
void writePicture(const QString &path, int width, int height)
{
    // Made once per size: a large picture takes a while to encode.
    static QHash<QPair<int, int>, QByteArray> made;
    // operator[] inserts an empty array for a new size, so an empty entry means that size has not
    // been encoded yet.
    QByteArray &bytes = made[qMakePair(width, height)];
    if (bytes.isEmpty()) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // Pictures of 64 pixels or less on either side stay one flat colour, as the default 8 by 6
        // does.
        if (width > 64 && height > 64)
            paintSlide(image);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Encodes into the cached array itself through the buffer, so the next call with this size
        // skips the encoding.
        image.save(&buffer, "JPG");
    }
    // The file is written on every call, even when the bytes come from the cache.
    save(path, bytes);
}

// Question pictures are written into f.imagesFolder when f.pictures is set, and the data's
// question elements refer to them by name and by full path.
QString writeSessionSummary(const QString &path, const SessionFixture &f)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ROOT"));
    xml.writeStartElement(QStringLiteral("SESSION"));
    // The course count is two more than the student count, so 3 students give cCount 5.
    xml.writeAttribute(QStringLiteral("cCount"), QString::number(f.students + 2));
    xml.writeAttribute(QStringLiteral("sCount"), QString::number(f.students));
    xml.writeAttribute(QStringLiteral("qcnt"), QString::number(f.questions));
    xml.writeAttribute(QStringLiteral("qdcnt"), QStringLiteral("0"));
    // These session totals and averages are fixed texts in the data's own number format; only
    // perf, part, avgPerf and avgPart come from the fixture.
    xml.writeAttribute(QStringLiteral("pp"), QStringLiteral("1,250.00"));
    xml.writeAttribute(QStringLiteral("perf"), f.perf);
    xml.writeAttribute(QStringLiteral("part"), f.part);
    xml.writeAttribute(QStringLiteral("avgTotal"), QStringLiteral("5.50"));
    xml.writeAttribute(QStringLiteral("avgPerf"), f.avgPerf);
    xml.writeAttribute(QStringLiteral("avgPart"), f.avgPart);
    xml.writeAttribute(QStringLiteral("avgTotalPercentage"), QStringLiteral("55%"));
    xml.writeAttribute(QStringLiteral("avgPerfPercentage"), QStringLiteral("45%"));
    xml.writeAttribute(QStringLiteral("avgPartPercentage"), QStringLiteral("100%"));

    xml.writeStartElement(QStringLiteral("TITLE"));
    xml.writeAttribute(QStringLiteral("NAME"), f.sessionName);
    xml.writeTextElement(QStringLiteral("SESSION"), QStringLiteral("Physics 101"));
    xml.writeTextElement(QStringLiteral("sdate"), QStringLiteral("9/23/13 11:02 AM"));
    xml.writeStartElement(QStringLiteral("Hdr"));
    // The bound of 3 keeps c within the three-entry heading arrays; a headerColumns of 0 leaves an
    // empty Hdr element.
    for (int c = 0; c < f.headerColumns && c < 3; ++c) {
        xml.writeStartElement(QStringLiteral("col"));
        xml.writeAttribute(QStringLiteral("n"), QString::fromLatin1(columnHeadings[c]));
        xml.writeAttribute(QStringLiteral("attrib"), QString::fromLatin1(columnAttributes[c]));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement(); // TITLE

    xml.writeStartElement(QStringLiteral("QUESTIONS"));
    // Questions are numbered from 1, and p also forms the id "q1", "q2" and so on, which the
    // students' q elements reuse.
    for (int p = 1; p <= f.questions; ++p) {
        const QString desktop = QStringLiteral("L1309231102_Q%1.jpg").arg(p);
        const QString chart = QStringLiteral("L1309231102_C%1.jpg").arg(p);
        // Each question gets two pictures of the fixture's size, named by the question number with
        // Q and C.
        if (f.pictures) {
            writePicture(f.imagesFolder + QLatin1Char('/') + desktop, f.pictureWidth, f.pictureHeight);
            writePicture(f.imagesFolder + QLatin1Char('/') + chart, f.pictureWidth, f.pictureHeight);
        }
        xml.writeStartElement(QStringLiteral("question"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("q%1").arg(p));
        // questionNames may be shorter than the question count; later questions fall back to
        // "Question p".
        xml.writeAttribute(QStringLiteral("name"), p <= f.questionNames.size() ? f.questionNames.at(p - 1)
                                                                              : QStringLiteral("Question %1").arg(p));
        // Without pictures the bare file names are empty, but desktopImage and chartImage still
        // carry the full paths.
        xml.writeAttribute(QStringLiteral("file"), f.pictures ? desktop : QString());
        xml.writeAttribute(QStringLiteral("desktopImage"), f.imagesFolder + QLatin1Char('/') + desktop);
        xml.writeAttribute(QStringLiteral("cFile"), f.pictures ? chart : QString());
        xml.writeAttribute(QStringLiteral("chartImage"), f.imagesFolder + QLatin1Char('/') + chart);
        xml.writeAttribute(QStringLiteral("qType"), QStringLiteral("Multiple Choice"));
        // Question 1 has a correct answer, question 2 none, the rest "B".
        xml.writeAttribute(QStringLiteral("CorrectAnswer"), p == 2 ? QString() : (p == 1 ? QStringLiteral("A") : QStringLiteral("B")));
        // With no possiblePoints given, question 1 is worth "1,000.00" and every other question
        // "2.00". The same text then goes into both the pp and possiblePoints attributes.
        const QString possible = p <= f.possiblePoints.size() ? f.possiblePoints.at(p - 1)
                                                              : (p == 1 ? QStringLiteral("1,000.00") : QStringLiteral("2.00"));
        xml.writeAttribute(QStringLiteral("pp"), possible);
        xml.writeAttribute(QStringLiteral("possiblePoints"), possible);
        xml.writeAttribute(QStringLiteral("AveragePoints"), QStringLiteral("1.50"));
        xml.writeAttribute(QStringLiteral("AveragePercent"), QStringLiteral("0.75"));
        xml.writeAttribute(QStringLiteral("AveragePercentage"), QStringLiteral("75%"));
        // Every question reports all students as responding, whatever their scores below say.
        xml.writeAttribute(QStringLiteral("tresp"), QString::number(f.students));
        xml.writeAttribute(QStringLiteral("mresp"), QStringLiteral("2"));
        xml.writeAttribute(QStringLiteral("strtTime"), QStringLiteral("11:02:10 AM"));
        xml.writeAttribute(QStringLiteral("stopTime"), QStringLiteral("11:03:40 AM"));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // QUESTIONS

    xml.writeStartElement(QStringLiteral("STUDENTS"));
    for (int s = 1; s <= f.students; ++s) {
        xml.writeStartElement(QStringLiteral("student"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Student %1").arg(s));
        xml.writeAttribute(QStringLiteral("StudentId"), QStringLiteral("s%1").arg(s));
        // Pads the number to five digits, so student 7 gets "#A00007".
        xml.writeAttribute(QStringLiteral("RemoteId"), QStringLiteral("#A%1").arg(s, 5, 10, QLatin1Char('0')));
        xml.writeAttribute(QStringLiteral("Total"), QStringLiteral("1,001.00"));
        xml.writeAttribute(QStringLiteral("Perform"), QStringLiteral("1,000.00"));
        // value returns the default for students past the end of the list, so a short list fills
        // in only the first students.
        xml.writeAttribute(QStringLiteral("Partic"), f.participation.value(s - 1, QStringLiteral("1.00")));
        xml.writeStartElement(QStringLiteral("qr"));
        for (int p = 1; p <= f.questions; ++p) {
            // The first student answers nothing, the second answers wrongly,
            // the rest answer right.
            const bool given = s <= f.scores.size();
            // A row shorter than the question count gives an empty score text for the missing
            // questions.
            const QString score = given ? f.scores.at(s - 1).value(p - 1)
                                        : (s == 1 ? QStringLiteral("(NR)") : (s == 2 ? QStringLiteral("0.00") : QStringLiteral("1,000.00")));
            const bool none = score == QLatin1String("(NR)");
            // Only the fixed pattern marks an answer wrong; a given score that is not "(NR)" is
            // always written as correct, with Response "A".
            const bool wrong = !given && s == 2;
            xml.writeStartElement(QStringLiteral("q"));
            xml.writeAttribute(QStringLiteral("id"), QStringLiteral("q%1").arg(p));
            xml.writeAttribute(QStringLiteral("score"), score);
            // icr is 0 for a missing or wrong answer and 1 otherwise, and the Response below
            // follows the same three cases: "(NR)", "C" or "A".
            xml.writeAttribute(QStringLiteral("icr"), wrong || none ? QStringLiteral("0") : QStringLiteral("1"));
            xml.writeAttribute(QStringLiteral("Response"), none ? QStringLiteral("(NR)") : (wrong ? QStringLiteral("C") : QStringLiteral("A")));
            xml.writeEndElement();
        }
        xml.writeEndElement(); // qr
        xml.writeEndElement(); // student
    }
    xml.writeEndElement(); // STUDENTS
    xml.writeEndElement(); // SESSION
    xml.writeEndElement(); // ROOT
    xml.writeEndDocument();
    save(path, bytes);
    return path;
}

// Writes a student summary: fixed course totals, f.sessions sessions named "Lecture i", and
// f.students students with one score per session.
QString writeStudentSummary(const QString &path, const StudentFixture &f)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeComment(QStringLiteral("Root : Xml data root node"));
    xml.writeStartElement(QStringLiteral("Root"));
    xml.writeStartElement(QStringLiteral("Course"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Physics 101"));
    xml.writeAttribute(QStringLiteral("nStud"), QString::number(f.students));
    xml.writeStartElement(QStringLiteral("Report"));
    xml.writeTextElement(QStringLiteral("Title"), QStringLiteral("Student Summary Report"));
    xml.writeTextElement(QStringLiteral("genDt"), QStringLiteral("9/23/13 11:02 AM"));
    xml.writeStartElement(QStringLiteral("Hdr"));
    // The same capped loop and heading arrays as the session summary, so headerColumns of 0 writes
    // no col elements.
    for (int c = 0; c < f.headerColumns && c < 3; ++c) {
        xml.writeStartElement(QStringLiteral("col"));
        xml.writeAttribute(QStringLiteral("n"), QString::fromLatin1(columnHeadings[c]));
        xml.writeAttribute(QStringLiteral("attrib"), QString::fromLatin1(columnAttributes[c]));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // Hdr
    xml.writeEndElement(); // Report
    xml.writeStartElement(QStringLiteral("OverallTotals"));
    // Each row is an element name and then its Total, Perf and Part texts, written as one element
    // per row in this order.
    const char *const totals[][4] = {{"PP", "1,250.00", "1,200.00", "50.00"},
                                     {"CAP", "625.00", "600.00", "25.00"},
                                     {"CAPercent", "50%", "50%", "50%"}};
    for (const auto &row : totals) {
        xml.writeStartElement(QString::fromLatin1(row[0]));
        xml.writeAttribute(QStringLiteral("Total"), QString::fromLatin1(row[1]));
        xml.writeAttribute(QStringLiteral("Perf"), QString::fromLatin1(row[2]));
        xml.writeAttribute(QStringLiteral("Part"), QString::fromLatin1(row[3]));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // OverallTotals
    xml.writeStartElement(QStringLiteral("Sessions"));
    for (int i = 1; i <= f.sessions; ++i) {
        xml.writeStartElement(QStringLiteral("Session"));
        // The last session's figures are absent.
        const bool absent = i == f.sessions && f.sessions > 1;
        xml.writeAttribute(QStringLiteral("PP"), absent ? QStringLiteral("Ab") : QStringLiteral("1,000.00"));
        xml.writeAttribute(QStringLiteral("Avg"), absent ? QStringLiteral("Ab") : QStringLiteral("500.00"));
        xml.writeAttribute(QStringLiteral("AvgPer"), absent ? QStringLiteral("Ab") : QStringLiteral("50%"));
        xml.writeCharacters(QStringLiteral("Lecture %1").arg(i));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // Sessions
    xml.writeStartElement(QStringLiteral("Students"));
    for (int s = 1; s <= f.students; ++s) {
        xml.writeStartElement(QStringLiteral("Student"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Student %1").arg(s));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("s%1").arg(s));
        xml.writeAttribute(QStringLiteral("cid"), QStringLiteral("#A%1").arg(s, 5, 10, QLatin1Char('0')));
        xml.writeAttribute(QStringLiteral("percent"), QStringLiteral("80%"));
        xml.writeAttribute(QStringLiteral("total"), QStringLiteral("1,001.00"));
        xml.writeAttribute(QStringLiteral("perf"), QStringLiteral("1,000.00"));
        xml.writeAttribute(QStringLiteral("partic"), QStringLiteral("1.00"));
        xml.writeStartElement(QStringLiteral("Sessions"));
        for (int i = 1; i <= f.sessions; ++i) {
            xml.writeStartElement(QStringLiteral("Session"));
            // Only student 1's first session score is absent; every other score is "2.50".
            xml.writeAttribute(QStringLiteral("Score"), (s == 1 && i == 1) ? QStringLiteral("Ab") : QStringLiteral("2.50"));
            xml.writeEndElement();
        }
        xml.writeEndElement(); // Sessions
        xml.writeEndElement(); // Student
    }
    xml.writeEndElement(); // Students
    xml.writeEndElement(); // Course
    xml.writeEndElement(); // Root
    xml.writeEndDocument();
    save(path, bytes);
    return path;
}

// Writes an overall summary: fixed course figures and f.sessions session elements, each with the
// same figures but its own name, date and report file names.
QString writeOverallSummary(const QString &path, const OverallFixture &f)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Root"));
    xml.writeStartElement(QStringLiteral("Course"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Physics 101"));
    // These course figures are fixed texts and do not follow f.sessions.
    xml.writeAttribute(QStringLiteral("nStud"), QStringLiteral("40"));
    xml.writeAttribute(QStringLiteral("qTotal"), QStringLiteral("1,200"));
    xml.writeAttribute(QStringLiteral("ppTotal"), QStringLiteral("2,400.00"));
    xml.writeAttribute(QStringLiteral("sAvg"), QStringLiteral("35"));
    xml.writeAttribute(QStringLiteral("qAvg"), QStringLiteral("600"));
    xml.writeAttribute(QStringLiteral("ppAvg"), QStringLiteral("1,200.00"));
    xml.writeAttribute(QStringLiteral("sAvgAvg"), QStringLiteral("0.75"));
    xml.writeAttribute(QStringLiteral("sAvgAvgPercent"), QStringLiteral("75%"));
    xml.writeStartElement(QStringLiteral("Report"));
    xml.writeTextElement(QStringLiteral("genDT"), QStringLiteral("9/23/13 11:02 AM"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Sessions"));
    // The session count is written as the nSSN attribute here, while each session's name goes into
    // a child element that also has the name nSSN.
    xml.writeAttribute(QStringLiteral("nSSN"), QString::number(f.sessions));
    for (int i = 1; i <= f.sessions; ++i) {
        xml.writeStartElement(QStringLiteral("Session"));
        // An empty quotedName leaves every session named "Lecture i"; otherwise only the first
        // session takes it.
        const QString name = (i == 1 && !f.quotedName.isEmpty()) ? f.quotedName : QStringLiteral("Lecture %1").arg(i);
        xml.writeTextElement(QStringLiteral("nSSN"), name);
        xml.writeTextElement(QStringLiteral("cDT"), QStringLiteral("9/%1/2013").arg(i + 1));
        xml.writeTextElement(QStringLiteral("nStud"), QStringLiteral("35"));
        xml.writeTextElement(QStringLiteral("nQst"), QStringLiteral("1,200"));
        xml.writeTextElement(QStringLiteral("pp"), QStringLiteral("1,200.00"));
        xml.writeTextElement(QStringLiteral("avg"), QStringLiteral("0.75"));
        xml.writeTextElement(QStringLiteral("avgPercent"), QStringLiteral("75%"));
        // The second session has no Excel report of its own.
        xml.writeTextElement(QStringLiteral("fExcel"), i == 2 ? QString() : QStringLiteral("Session_Report_%1.xlsx").arg(i));
        xml.writeTextElement(QStringLiteral("fXml"), QStringLiteral("Session_Report_%1.xml").arg(i));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // Sessions
    xml.writeEndElement(); // Course
    xml.writeEndElement(); // Root
    xml.writeEndDocument();
    save(path, bytes);
    return path;
}

} // namespace ReportFixtures
