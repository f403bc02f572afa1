/*
 * Shows one saved chart image: the Form lays out a label above a Close button box, and the
 * constructor loads the image, shrinks it to 360 pixels high when taller, and closes the dialog on
 * either button-box signal; the Form is owned through ui and deleted in the destructor.
 */
#include "gradebook/sessionview/gradebookresultschart.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

struct GradebookResultsChart::Form
{
    QLabel *imageLabel = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("GradebookResultsChart"));
        // The cap sits near the 360-pixel image height plus the 32-pixel button box.
        dialog->setMaximumHeight(424);
        auto *layout = new QVBoxLayout(dialog);
        imageLabel = new QLabel(dialog);
        imageLabel->setObjectName(QStringLiteral("imageLabel"));
        imageLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        imageLabel->setAlignment(Qt::AlignCenter);
        // A large chart is scaled into the dialog instead of growing it.
        imageLabel->setScaledContents(false);
        // A 1x1 minimum lets the layout shrink the label below the pixmap's own size.
        imageLabel->setMinimumSize(1, 1);
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setMaximumHeight(32);
        layout->addWidget(imageLabel);
        layout->addWidget(buttonBox);
        retranslateUi(dialog);
    }
    void retranslateUi(QDialog *dialog) { dialog->setWindowTitle(GradebookResultsChart::tr("View Chart")); }
};

GradebookResultsChart::GradebookResultsChart(const QString &imagePath, QWidget *parent)
    : QDialog(parent)
    , ui(new Form)
{
    // The maximize button is taken out of the title bar.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowMaximizeButtonHint);
    ui->setupUi(this);
    QPixmap pixmap(imagePath);
    // The label would otherwise ask for the image's full height.
    if (!pixmap.isNull() && pixmap.height() > 360)
        pixmap = pixmap.scaledToHeight(360, Qt::SmoothTransformation);
    ui->imageLabel->setPixmap(pixmap);
    // Close has the reject role, so clicking it emits rejected; both signals lead to close.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::close);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::close);
}

GradebookResultsChart::~GradebookResultsChart()
{
    delete ui;
}
