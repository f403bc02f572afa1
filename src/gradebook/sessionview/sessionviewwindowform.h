/*
 * Gathers the session view's widget pointers in one struct that the window's source files share.
 * Each pointer starts null.
 */
#pragma once

#include "gradebook/sessionview/sessionviewwindow.h"
#include "gradebook/sessionview/spinboxwithvalidator.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

// The session view's widgets, shared by the files that implement the window.
struct SessionViewWindow::Form
{
    QWidget *centralwidget = nullptr;
    // Holds the question thumbnails that select the current question.
    QListWidget *listWidget = nullptr;
    QLabel *questionNum = nullptr;
    QPushButton *deleteQuestion = nullptr;
    QPushButton *viewChart = nullptr;
    QPushButton *prevButton = nullptr;
    QPushButton *nextButton = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *typeOfQuestion = nullptr;
    QLabel *correctAnswerLable = nullptr;
    QLineEdit *correctAnswer = nullptr;
    QLabel *significantLabel = nullptr;
    SpinBoxWithValidator *significantFigures = nullptr;
    // Has six columns as the table code fills them: 0 is a check box whose status tip holds the
    // row key, 1 the response, 2 the bar cell widget, 3 the share, 4 the votes and 5 the editable
    // points.
    QTableWidget *tableWidget = nullptr;
    QMenu *menuFile = nullptr;
    QMenu *menuCourse = nullptr;
    QMenu *menuSession = nullptr;
    QMenu *menuHelp = nullptr;
    QAction *actionOpen_Gradebook = nullptr;
    QAction *actionLoan_Clicker = nullptr;
    QAction *actionDelete_Course = nullptr;
    QAction *actionStart_Session = nullptr;
    QAction *actionResume_Session = nullptr;
    QAction *actionTallyo_Help = nullptr;
    QAction *actionDownloads = nullptr;
    QAction *actionCheck_for_Updates = nullptr;
};
