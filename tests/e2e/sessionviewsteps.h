#pragma once

#include "gradebook/sessionview/sessionviewscoring.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// Answers the scoring dialog the next call opens: the points for
// responding, then OK. The dialog is modal, so the answer is queued first.
inline void setPointsForRespondingLater(const QString &points)
{
    QTimer::singleShot(0, [points] {
        auto *dialog = qobject_cast<SessionViewScoring *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>(QStringLiteral("pointsForResponding"))->setText(points);
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    });
}
