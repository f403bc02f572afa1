#pragma once

#include <QDialog>
#include <QPixmap>

class QDialogButtonBox;
class QLabel;

// Shows one stored image of a session (a question's screen or chart),
// stretched to the dialog, which opens at three quarters of the screen.
class QuestionImage final : public QDialog
{
    Q_OBJECT
public:
    QuestionImage(const QString &imagePath, QWidget *parent = nullptr);

    // r(r(side * 0.25) * 3.0), r rounding halves away from zero.
    static QSize sizeForScreen(const QSize &screen);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QLabel *m_imageLabel = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QPixmap m_pixmap;
};
