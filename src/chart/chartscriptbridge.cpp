/*
 * Passes each call the chart page makes on its "callback" object to the ChartWebKit method of the
 * same name, with the same arguments, adding nothing of its own.
 */
#include "chart/chartscriptbridge.h"

#include "chart/chartwebkit.h"

// Parented to the chart, so the bridge is deleted with the chart and m_chart cannot outlive it.
ChartScriptBridge::ChartScriptBridge(ChartWebKit *chart)
    : QObject(chart)
    , m_chart(chart)
{
}

void ChartScriptBridge::callbackCorrectAnswer()
{
    m_chart->callbackCorrectAnswer();
}

void ChartScriptBridge::callbackCorrectAnswer(QString key, QString value)
{
    m_chart->callbackCorrectAnswer(key, value);
}

void ChartScriptBridge::callbackClearAnswers()
{
    m_chart->callbackClearAnswers();
}

void ChartScriptBridge::callbackCompare()
{
    m_chart->callbackCompare();
}

void ChartScriptBridge::callbackVertical()
{
    m_chart->callbackVertical();
}

void ChartScriptBridge::callbackHorizontal()
{
    m_chart->callbackHorizontal();
}

void ChartScriptBridge::callbackHistogram()
{
    m_chart->callbackHistogram();
}

void ChartScriptBridge::callbackScrollEvent(QString scale)
{
    m_chart->callbackScrollEvent(scale);
}

void ChartScriptBridge::callbackPrecision(QString num)
{
    m_chart->callbackPrecision(num);
}

void ChartScriptBridge::callbackDragScroll(QString indexDelta)
{
    m_chart->callbackDragScroll(indexDelta);
}

void ChartScriptBridge::callbackStopDragScroll()
{
    m_chart->callbackStopDragScroll();
}
