/*
 * Each accessor returns its style-sheet string by value; subclasses fill the protected fields, and
 * a field they leave alone comes back empty.
 */
#include "toolbar/idesignstyle.h"

IDesignStyle::~IDesignStyle() = default;

QString IDesignStyle::getNormalStyleSheet() const { return m_normalStyleSheet; }
QString IDesignStyle::getSmallStyleSheet() const { return m_smallStyleSheet; }
QString IDesignStyle::getSppNormalStyleSheet() const { return m_sppNormalStyleSheet; }
QString IDesignStyle::getSppSmallStyleSheet() const { return m_sppSmallStyleSheet; }
QString IDesignStyle::getMainStyleSheet() const { return m_mainStyleSheet; }
QString IDesignStyle::getLoanClickerStyleSheet() const { return m_loanClickerStyleSheet; }
