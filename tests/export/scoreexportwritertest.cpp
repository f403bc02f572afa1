#include "exportfixtures.h"
#include "export/scoreexportwriter.h"
#include "roster/canvasidsetting.h"
#include "support/pythonrows.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <functional>

namespace {

// The examples' course: "Lecture 1" worth 10 points, Lastname, Firstname
// (s1001, second ID A1001) scoring 8 with registered remote 0000000A, and a
// remote without a student scoring 10.
class ExampleCourse : public ExportCourse
{
public:
    ExampleCourse()
    {
        addRawSession("1409151005", "ssnn=\"Lecture 1\"",
                      "<p idx=\"1\" qType=\"MC\" resp_a=\"1||8\" resp_b=\"1||10\">"
                      "<v id=\"#0000000A\" ans=\"A\"/><v id=\"#0000000F\" ans=\"B\"/></p>");
        registerRemotes({{"0000000A", "s1001"}});
        window.roster = {rosterEntry("Lastname", "Firstname", "s1001", "A1001"),
                         rosterEntry("O\"Neil", "Pat", "s1002")};
        window.shortIds = {"#0000000F"};
        load();
    }

    QByteArray exported(unsigned int type, const ScoreExportWriter::Options &options = {})
    {
        settings.setLMS(type);
        auto builder = this->builder();
        const QString path = folder.filePath("UploadFile.csv");
        QFile::remove(path);
        EXPECT_TRUE(ScoreExportWriter::write(*builder, type, path, {{0, {"Lecture 1"}}}, options)) << type;
        return folder.readFile("UploadFile.csv");
    }
};

} // namespace

TEST(ScoreExportWriterTest, FilesPerLmsType)
{
    const struct {
        unsigned int type;
        QByteArray file;
    } cases[] = {
        {1, "\"Last Name\",\"First Name\",\"Student ID\",\"Remote ID\",\"Lecture 1 Total 9/15/14\"\n"
            "\"#0000000F\",\"#0000000F\",\"#0000000F\",\"#0000000F\",\"10.00\"\n"
            "\"Lastname\",\"Firstname\",\"s1001\",\"0000000A\",\"8.00\"\n"
            "\"O\"\"Neil\",\"Pat\",\"s1002\",\"\",\"NV\"\n"},
        {3, "\"Last Name\",\"First Name\",\"Username\",\"Lecture 1 Total 9/15/14\"\n"
            "\"Lastname\",\"Firstname\",\"s1001\",\"8.00\"\n"
            "\"O\"\"Neil\",\"Pat\",\"s1002\",\"\"\n"},
        {4, "Student,ID,SIS User ID,SIS Login ID,Section,Lecture 1 Total 9/15/14,Current Score,Final Score\n"
            "\tPoints Possible,\"\",\"\",\"\",\"\",10.00,(read only),(read only)\n"
            "\"Lastname, Firstname\",A1001,,s1001,My Course,8.00\n"
            "\"O\"\"Neil, Pat\",,,s1002,My Course,\"\"\n"},
        {5, "Username,Lecture 1 Total 9_15_14 Points Grade,End-of-Line Indicator\n"
            "s1001,8.00,#\n"
            "s1002,,#\n"},
        {6, "Last Name\tFirst Name\tStudent ID\tRemote ID\tLecture 1 Total 9/15/14\n"
            "#0000000F\t#0000000F\t#0000000F\t#0000000F\t10.00\n"
            "Lastname\tFirstname\ts1001\t0000000A\t8.00\n"
            "\"O\"\"Neil\"\tPat\ts1002\t\t\n"},
        {7, "Student ID,Student Name,Lecture 1 Total 9/15/14 [10.00]\n"
            "s1001,\"Lastname, Firstname\",8.00\n"
            "s1002,\"O\"\"Neil, Pat\",\n"},
        {2, "Name,User ID,Lecture 1 Total 9/15/14\n"
            "\"Lastname, Firstname\",s1001,8.00\n"
            "\"O\"\"Neil, Pat\",s1002,0\n"},
    };
    ExampleCourse course;
    for (const auto &c : cases)
        EXPECT_EQ(course.exported(c.type), c.file) << c.type;
}

TEST(ScoreExportWriterTest, BigTotalKeepsItsColumn)
{
    ExportCourse course;
    course.addSession("1409151005", "Final", {{"0000000A", "D", {}}});
    course.registerRemotes({{"0000000A", "s1"}});
    course.window.roster = {rosterEntry("Doe", "Jo", "s1")};
    course.load();
    course.settings.setLMS(5);
    auto builder = course.builder();
    const QString path = course.folder.filePath("out.csv");
    ASSERT_TRUE(ScoreExportWriter::write(*builder, 5, path, {{0, {}}}, {}));
    EXPECT_EQ(course.folder.readFile("out.csv"),
              QByteArray("Username,Final Total 9_15_14 Points Grade,End-of-Line Indicator\ns1,1234.50,#\n"));
}

TEST(ScoreExportWriterTest, NothingWrittenForUnknownTypeOrNoFile)
{
    ExampleCourse course;
    auto builder = course.builder();
    const QString path = course.folder.filePath("none.csv");
    for (unsigned int type : {0u, 8u}) {
        EXPECT_FALSE(ScoreExportWriter::write(*builder, type, path, {{0, {}}}, {})) << type;
        EXPECT_TRUE(ScoreExportWriter::table(*builder, type, {{0, {}}}, {}).isEmpty());
    }
    EXPECT_FALSE(ScoreExportWriter::write(*builder, 1, QString(), {{0, {}}}, {}));
    EXPECT_FALSE(QFile::exists(path));
}

namespace {

// The rows as Python's csv module reads the file, strictly.
QList<QStringList> parsedByPython(const QString &path, const QString &delimiter)
{
    return pythonRows({QStringLiteral("-c"),
                       QStringLiteral("import csv, json, sys\n"
                                      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                      "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], strict=True))))\n"),
                       path, delimiter});
}

} // namespace

TEST(ScoreExportWriterTest, UserTextKeepsItsCellInEveryLayout)
{
    ExportCourse course;
    course.addSession("1409151005", "Quiz 1, part A", {{"0000000A", "A", {}}, {"0000000B", "B", {}}});
    course.registerRemotes({{"0000000A", "alee"}, {"0000000B", "zob"}});
    course.window.roster = {rosterEntry("Lee, Jr", "Ann", "alee", "A,1"),
                            rosterEntry("O'Brien", QStringLiteral("Zoë \"Z\""), "zob"),
                            rosterEntry("Smith", "x, alee", "bsmith")};
    course.load();
    const struct
    {
        unsigned int type;
        QStringList titles; // "*" stands for the session's column, whose title starts with the session's name
        int scoreColumn;
        std::function<QStringList(const LMSEntry &)> names;
        QString noVote;
    } layouts[] = {
        {1, {"Last Name", "First Name", "Student ID", "Remote ID", "*"}, 4,
         [](const LMSEntry &e) { return QStringList{e.surname, e.name, e.nickname}; }, "NV"},
        {2, {"Name", "User ID", "*"}, 2,
         [](const LMSEntry &e) { return QStringList{e.surname + ", " + e.name, e.nickname}; }, "0"},
        {3, {"Last Name", "First Name", "Username", "*"}, 3,
         [](const LMSEntry &e) { return QStringList{e.surname, e.name, e.nickname}; }, ""},
        {4, {"Student", "ID", "SIS User ID", "SIS Login ID", "Section", "*", "Current Score", "Final Score"}, 5,
         [](const LMSEntry &e) {
             return QStringList{e.surname + ", " + e.name, e.internalId, "", e.nickname, "My Course"};
         }, ""},
        {5, {"Username", "*", "End-of-Line Indicator"}, 1, [](const LMSEntry &e) { return QStringList{e.nickname}; },
         ""},
        {6, {"Last Name", "First Name", "Student ID", "Remote ID", "*"}, 4,
         [](const LMSEntry &e) { return QStringList{e.surname, e.name, e.nickname}; }, ""},
        {7, {"Student ID", "Student Name", "*"}, 2,
         [](const LMSEntry &e) { return QStringList{e.nickname, e.surname + ", " + e.name}; }, ""},
    };
    const QMap<QString, QString> scores{{"alee", "8.00"}, {"zob", "2.50"}};
    for (const auto &layout : layouts) {
        course.settings.setLMS(layout.type);
        auto builder = course.builder();
        const QString path = course.folder.filePath(QStringLiteral("export%1.csv").arg(layout.type));
        ASSERT_TRUE(ScoreExportWriter::write(*builder, layout.type, path, {{0, {}}}, {})) << layout.type;
        const QList<QStringList> rows = parsedByPython(path, layout.type == 6 ? "\t" : ",");
        ASSERT_FALSE(rows.isEmpty()) << layout.type;
        QStringList titles = rows.at(0);
        ASSERT_EQ(titles.size(), layout.titles.size()) << layout.type << " " << titles.join('|').toStdString();
        EXPECT_TRUE(titles.at(layout.scoreColumn).startsWith(QStringLiteral("Quiz 1, part A Total 9")))
            << layout.type << " " << titles.at(layout.scoreColumn).toStdString();
        titles[layout.scoreColumn] = QStringLiteral("*");
        EXPECT_EQ(titles, layout.titles) << layout.type;
        for (const LMSEntry &student : course.window.roster) {
            const QStringList names = layout.names(student);
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const QStringList &cells) {
                return cells.mid(0, names.size()) == names;
            });
            ASSERT_NE(row, rows.end()) << layout.type << " " << student.nickname.toStdString();
            EXPECT_EQ(row->value(layout.scoreColumn), scores.value(student.nickname, layout.noVote))
                << layout.type << " " << student.nickname.toStdString();
        }
    }
}
