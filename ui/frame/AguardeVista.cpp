/*
 * Builds the frameless wait window and uses it around a connection attempt. The installed hook
 * runs the task on a second thread while a local event loop on the calling thread keeps the window
 * painting; the task's end quits that loop, and the caller then gets either a normal return or the
 * task's exception. What a caller wants shown, the message or a gauge range, has to be set before
 * the window is shown, since showing it decides the gauge's visibility and the size.
 */
#include "AguardeVista.h"

#include "BaseDados.h"
#include "EGauge.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <thread>

namespace qorva {

namespace {

// An hourglass.
QPixmap figuraAguarde()
{
    QPixmap p(40, 40);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(230, 230, 230), 2));
    g.drawLine(9, 4, 31, 4);
    g.drawLine(9, 36, 31, 36);
    // The six points run clockwise from the top left; x 21 and 19 at y 20 form the narrow waist.
    QPolygonF vidro;
    vidro << QPointF(11, 5) << QPointF(29, 5) << QPointF(21, 20) << QPointF(29, 35) << QPointF(11, 35)
          << QPointF(19, 20);
    g.setBrush(QColor(255, 255, 255, 40));
    g.drawPolygon(vidro);
    QPolygonF areia;
    areia << QPointF(13, 34) << QPointF(27, 34) << QPointF(20, 26);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(240, 200, 90));
    g.drawPolygon(areia);
    return p;
}

} // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(43, 68, 83));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setWindowOpacity(220.0 / 255.0);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(6);
    imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("imagem"));
    imagem->setPixmap(figuraAguarde());
    imagem->setAlignment(Qt::AlignCenter);
    l->addWidget(imagem);
    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont f = lblCaption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblCaption->setFont(f);
    lblCaption->setAlignment(Qt::AlignCenter);
    l->addWidget(lblCaption);
    Lmens1 = new QLabel(this);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    Lmens1->setAlignment(Qt::AlignCenter);
    l->addWidget(Lmens1);
    PROGRESS = new TEvGauge(this);
    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    PROGRESS->setAutoSize(false);
    PROGRESS->setGaugeStyle(TEvGaugeStyle::gsBar);
    PROGRESS->setBevelStyle(TEvGaugeBevel::bvNone);
    PROGRESS->setBorderStyle(TEvGaugeBorder::bsNone);
    PROGRESS->setMargin(0);
    PROGRESS->setBoxColor(QColor(128, 255, 0));
    PROGRESS->setColor(Qt::black);
    PROGRESS->setBoxNumber(20);
    PROGRESS->setMinValue(0);
    // A maximum of 1 means "no range given" to showEvent, which then keeps the gauge hidden.
    PROGRESS->setMaxValue(1);
    PROGRESS->setProgress(0);
    PROGRESS->setShowPercent(false);
    PROGRESS->setFixedSize(183, 2);
    PROGRESS->hide();
    l->addWidget(PROGRESS, 0, Qt::AlignHCenter);
    setMinimumWidth(215);
}

void TfrmAguardeVista::showEvent(QShowEvent *e)
{
    // Decided before adjustSize, so that the height fits the window with or without the gauge. The
    // caption is reset at each showing; text that must last belongs in Lmens1.
    PROGRESS->setVisible(PROGRESS->MaxValue() != 1);
    lblCaption->setText(QStringLiteral("Aguarde..."));
    adjustSize();
    if (QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = tela->geometry();
        // Centred on the whole screen: at 1920x1080 with a 215x101 window, (959,539) minus
        // (107,50) puts the corner at (852,489).
        move(area.center() - rect().center());
    }
    QDialog::showEvent(e);
}

void instalaEsperaConexao()
{
    defineEsperaConexao([](const std::function<void()> &tarefa) {
        TfrmAguardeVista aguarde;
        aguarde.Lmens1->setText(QStringLiteral("Conectando à base de dados..."));
        aguarde.show();
        QEventLoop laco;
        // Written by the worker and read only after join, so it needs no lock.
        std::exception_ptr erro;
        // The task runs off the GUI thread and so must not touch widgets. Its exception is caught
        // here because one leaving a std::thread's function ends the program.
        std::thread conexao([&] {
            try {
                tarefa();
            } catch (...) {
                erro = std::current_exception();
            }
            // Queued: delivered once the loop runs, even if it has not started yet.
            QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
        });
        laco.exec();
        // The thread uses laco and erro by reference, so it has to end before they go out of
        // scope.
        conexao.join();
        aguarde.close();
        if (erro)
            std::rethrow_exception(erro);
    });
}

} // namespace qorva
