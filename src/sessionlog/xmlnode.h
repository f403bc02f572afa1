#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// A light element tree: the question and voter elements of a session file
// are built here first, in the attribute order they are set, and then
// either attached to a DOM document or streamed straight to the file.
struct XmlNode
{
    explicit XmlNode(QString tagName = QString()) : name(std::move(tagName)) {}

    // Sets the attribute, keeping its place when it is already there.
    void setAttribute(const QString &key, const QString &value)
    {
        for (auto &attribute : attributes) {
            if (attribute.first == key) {
                attribute.second = value;
                return;
            }
        }
        attributes.append({key, value});
    }

    // Appends an attribute the node does not have yet.
    void addAttribute(const QString &key, const QString &value) { attributes.append({key, value}); }

    QString attribute(const QString &key, const QString &fallback = QString()) const
    {
        for (const auto &attribute : attributes) {
            if (attribute.first == key)
                return attribute.second;
        }
        return fallback;
    }

    bool hasAttribute(const QString &key) const
    {
        for (const auto &attribute : attributes) {
            if (attribute.first == key)
                return true;
        }
        return false;
    }

    QString name;
    QVector<QPair<QString, QString>> attributes;
    QVector<XmlNode> children;
};
