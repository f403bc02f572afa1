/*
 * Hides, for as long as a QuestionDataView lives, the question and answer elements of a session
 * summary document that carry another id. It does this by relinking the libxml2 sibling and child
 * pointers in place. Index walks ROOT, SESSION, QUESTIONS and STUDENTS/student/qr once and records
 * every child of each list with a numbered id. A view built from that Index rewires each listed
 * parent to its kept children and saves every pointer it overwrites, and its destructor writes
 * them back. The Index holds raw node pointers, so it must still match the tree.
 */
#include "reports/render/questiondataview.h"

#include <libxml/tree.h>

#include <cstring>

namespace {

// Elements in a namespace never match, so a namespaced ROOT gives an empty Index, and a view over
// it changes nothing.
bool isNamedElement(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && node->ns == nullptr
           && std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

// Returns a copy so the libxml2 string can be freed here; a missing attribute gives an empty
// array.
QByteArray idAttribute(xmlNode *node)
{
    xmlChar *value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar *>("id"));
    if (!value)
        return QByteArray();
    const QByteArray id(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return id;
}

} // namespace

// Only this exact path is indexed: the question children of QUESTIONS and the q children of each
// student's qr. A null doc or another root element leaves both members empty.
QuestionDataView::Index::Index(xmlDoc *doc)
{
    xmlNode *root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root || !isNamedElement(root, "ROOT"))
        return;
    for (xmlNode *session = root->children; session; session = session->next) {
        if (!isNamedElement(session, "SESSION"))
            continue;
        for (xmlNode *part = session->children; part; part = part->next) {
            if (isNamedElement(part, "QUESTIONS")) {
                addList(part, "question");
            } else if (isNamedElement(part, "STUDENTS")) {
                for (xmlNode *student = part->children; student; student = student->next) {
                    if (!isNamedElement(student, "student"))
                        continue;
                    for (xmlNode *answers = student->children; answers; answers = answers->next)
                        if (isNamedElement(answers, "qr"))
                            addList(answers, "q");
                }
            }
        }
    }
}

void QuestionDataView::Index::addList(xmlNode *parent, const char *hideable)
{
    // Every child goes in, text and comment nodes too, with id -1, so a view keeps them in place.
    // Example: text, question q1, text, question q2 on a fresh Index give -1, 0, -1, 1.
    List list{parent, {}};
    for (xmlNode *child = parent->children; child; child = child->next) {
        int id = -1;
        // One without an id counts as id "", which is no question's.
        if (isNamedElement(child, hideable)) {
            const QByteArray key = idAttribute(child);
            auto known = m_ids.constFind(key);
            if (known == m_ids.constEnd())
                known = m_ids.insert(key, m_ids.size());
            id = known.value();
        }
        list.children.push_back(Child{child, id});
    }
    m_lists.push_back(std::move(list));
}

QuestionDataView::QuestionDataView(const Index &index, const QByteArray &questionId)
{
    // An id no element has hides every question and every answer.
    const int id = index.m_ids.value(questionId, -2);
    // narrow pushes one Links entry per list.
    m_parents.reserve(index.m_lists.size());
    for (const Index::List &list : index.m_lists)
        narrow(list, id);
}

void QuestionDataView::narrow(const Index::List &list, int id)
{
    xmlNode *parent = list.parent;
    // Saved before any change: the parent's first and last child.
    m_parents.push_back(Links{parent, parent->children, parent->last});
    xmlNode *previous = nullptr;
    // The kept chain is built from nothing; when no child is kept, the parent ends with no
    // children and last null.
    parent->children = nullptr;
    for (const Index::Child &child : list.children) {
        // Kept are nodes with id -1 and those of the asked question: for the list above with q2
        // asked (id 1), the chain is text, text, question q2.
        if (child.id != -1 && child.id != id)
            continue;
        xmlNode *node = child.node;
        // Only kept nodes get new links, so only their old links are saved.
        m_nodes.push_back(Links{node, node->prev, node->next});
        node->prev = previous;
        node->next = nullptr;
        if (previous)
            previous->next = node;
        else
            parent->children = node;
        previous = node;
    }
    parent->last = previous;
}

QuestionDataView::~QuestionDataView()
{
    // Hidden nodes kept their own links: restoring the ones changed is enough.
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        it->node->prev = it->first;
        it->node->next = it->second;
    }
    // Parents come last and get their first and last child back, which the kept nodes' restored
    // links already fit.
    for (const Links &links : m_parents) {
        links.node->children = links.first;
        links.node->last = links.second;
    }
}
