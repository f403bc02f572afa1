#pragma once

#include <QString>

// The style-sheet texts of the polling toolbar (normal, small and their
// self-paced variants), the main window and the loan-clicker window. Built
// once at start-up and shared by pointer; the texts start empty.
class IDesignStyle
{
public:
    virtual ~IDesignStyle();

    virtual QString getNormalStyleSheet() const;
    virtual QString getSmallStyleSheet() const;
    virtual QString getSppNormalStyleSheet() const;
    virtual QString getSppSmallStyleSheet() const;
    virtual QString getMainStyleSheet() const;
    virtual QString getLoanClickerStyleSheet() const;

protected:
    QString m_normalStyleSheet;
    QString m_smallStyleSheet;
    QString m_sppNormalStyleSheet;
    QString m_sppSmallStyleSheet;
    QString m_mainStyleSheet;
    QString m_loanClickerStyleSheet;
};
