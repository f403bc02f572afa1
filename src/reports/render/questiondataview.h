#pragma once

#include <QByteArray>
#include <QHash>

#include <vector>

struct _xmlDoc;
struct _xmlNode;

// While it lives, a session summary data document shows one question only:
// of its QUESTIONS, the question elements with that id, and of every
// student's answers (qr), the answers with that id; everything else stays as
// it is. A question's sheet and drawing read nothing more, and libxslt walks
// the whole input document in every run, so their runs are far cheaper over
// this view. The document is whole again, in its order, once the view ends.
class QuestionDataView final
{
public:
    // The lists a view narrows, read once from a document and valid while
    // its tree is not changed.
    class Index final
    {
    public:
        explicit Index(_xmlDoc *doc);

    private:
        friend class QuestionDataView;
        struct Child
        {
            _xmlNode *node;
            int id;             // -1: never hidden
        };
        struct List
        {
            _xmlNode *parent;
            std::vector<Child> children;
        };
        void addList(_xmlNode *parent, const char *hideable);
        std::vector<List> m_lists;
        QHash<QByteArray, int> m_ids;
    };

    QuestionDataView(const Index &index, const QByteArray &questionId);
    ~QuestionDataView();
    QuestionDataView(const QuestionDataView &) = delete;
    QuestionDataView &operator=(const QuestionDataView &) = delete;

private:
    struct Links
    {
        _xmlNode *node;
        _xmlNode *first;    // the parent's, or the node's previous sibling
        _xmlNode *second;   // the parent's last child, or the node's next sibling
    };
    void narrow(const Index::List &list, int id);

    std::vector<Links> m_parents;
    std::vector<Links> m_nodes;
};
