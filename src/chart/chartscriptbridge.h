#pragma once

#include <QObject>
#include <QString>

class ChartWebKit;

// The object a chart page sees as "callback". It offers the page nothing but
// the chart's callbacks, so page script cannot reach the widget's own slots
// and properties (closing, hiding or deleting it).
class ChartScriptBridge final : public QObject
{
    Q_OBJECT
public:
    explicit ChartScriptBridge(ChartWebKit *chart);

    Q_INVOKABLE void callbackCorrectAnswer();
    Q_INVOKABLE void callbackCorrectAnswer(QString key, QString value);
    Q_INVOKABLE void callbackClearAnswers();
    Q_INVOKABLE void callbackCompare();
    Q_INVOKABLE void callbackVertical();
    Q_INVOKABLE void callbackHorizontal();
    Q_INVOKABLE void callbackHistogram();
    Q_INVOKABLE void callbackScrollEvent(QString scale);
    Q_INVOKABLE void callbackPrecision(QString num);
    Q_INVOKABLE void callbackDragScroll(QString indexDelta);
    Q_INVOKABLE void callbackStopDragScroll();

private:
    ChartWebKit *m_chart;
};
