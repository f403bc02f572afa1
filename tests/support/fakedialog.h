#pragma once

#include <QObject>

// Stands in for a dialog whose closing signals other objects listen to.
class FakeDialog final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void accept() { emit accepted(); }
    void reject() { emit rejected(); }
    void needScan() { emit scanNeededSignal(); }

signals:
    void accepted();
    void rejected();
    void scanNeededSignal();
};
