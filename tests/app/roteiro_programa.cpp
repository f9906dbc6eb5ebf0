// The program as main starts it, with a script for the ending tests: once
// the main window is up it runs, from the event loop as a user's click would,
// what the first argument asks ("pad": a PAD export of the prefeitura for
// December with every item; "licitacon": a LicitaCon export of the
// prefeitura; "sair": the main window closes a second later, as "Sair"
// does; anything else: nothing). It writes on its standard output
// where it is, one line each, so that a test can end it at a chosen moment:
// "CAIXA" when a message box is open, "PRONTO" when the main window is up,
// "EXPORTANDO" as the export starts and "EXPORTADO" once it is over, "SAINDO"
// as the window closes.
#include "FrmGeraArquivoTXT.h"
#include "FrmGeraArquivoTXTLicitaCon.h"
#include "Principal.h"
#include "Programa.h"
#include "ui_FrmGeraArquivoTXT.h"
#include "ui_FrmGeraArquivoTXTLicitaCon.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstring>

using namespace qorva;

namespace {

void marca(const char *onde)
{
    std::printf("%s\n", onde);
    std::fflush(stdout);
}

// From the application object's creation on: a message box shown anywhere
// (the schema gate's, the end of an export's) is told once.
void vigiaCaixas()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static bool contada = false;
        const bool aberta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr;
        if (aberta && !contada)
            marca("CAIXA");
        contada = aberta;
    });
    timer->start(20);
}
Q_COREAPP_STARTUP_FUNCTION(vigiaCaixas)

QWidget *abre(TFrmPrincipalRS &w, const char *botao)
{
    w.botao(QString::fromLatin1(botao))->click();
    QMdiSubWindow *sub = w.areaMdi()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

void exportaPAD(TFrmPrincipalRS &w)
{
    auto *pad = qobject_cast<TfrmGeraArquivoTXT *>(abre(w, "SpeedButton3"));
    if (!pad)
        return;
    auto *ui = pad->ui();
    ui->cbGeraPadPor->setCurrentIndex(0);
    ui->edEmpresa->setText(QStringLiteral("1"));
    ui->CboMesSIAPC->setCurrentIndex(11);
    // Last year's files: the output root, whatever it holds.
    ui->edCaminhoAnt->setText(pad->CaminhoPadraodoArquivo());
    marca("EXPORTANDO");
    ui->btnGeraArq->click();
    marca("EXPORTADO");
}

void exportaLicitaCon(TFrmPrincipalRS &w)
{
    auto *lc = qobject_cast<TfrmGeraArquivoTXTLicitaCon *>(abre(w, "SmGeraTXT"));
    if (!lc)
        return;
    auto *ui = lc->ui();
    const QString saida = qEnvironmentVariable("QORVA_HOME") + QStringLiteral("/LICITACON/");
    QDir().mkpath(saida);
    ui->edCaminho->setText(saida);
    ui->cbGeraLicitaconPor->setCurrentIndex(0);
    ui->edEmpresa->setText(QStringLiteral("1"));
    marca("EXPORTANDO");
    lc->btnGeraArqClick();
    marca("EXPORTADO");
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray modo = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    return executaPrograma(argc, argv, [modo](Tdm &, TFrmPrincipalRS &w) {
        marca("PRONTO");
        QTimer::singleShot(0, &w, [modo, &w] {
            if (modo == "pad")
                exportaPAD(w);
            else if (modo == "licitacon")
                exportaLicitaCon(w);
            else if (modo == "sair")
                QTimer::singleShot(1000, &w, [&w] {
                    marca("SAINDO");
                    w.close();
                });
        });
    });
}
