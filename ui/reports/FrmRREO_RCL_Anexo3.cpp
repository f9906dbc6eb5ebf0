/*
 * Asks for a reference month, has the revenue engine compute that month and hands the resulting
 * report to the printing routine. The month list is rebuilt with nothing selected each time the
 * window is shown, so the print button has to check for a choice before it does anything else. The
 * engine then runs under a waiting window, and only a report that came back is printed. The main
 * connection is kept as a reference, so whoever owns it must outlive the dialog.
 */
#include "FrmRREO_RCL_Anexo3.h"

#include "AguardeVista.h"
#include "BaseDados.h"
#include "Configuracao.h"
#include "ImpressaoRcl.h"
#include "DestinoMensagens.h"
#include "Visualizacao.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qorva {

TFrmRREO_RCL_Anexo3::TFrmRREO_RCL_Anexo3(Tdm &dm, QWidget *parent)
    : TFrmRREO_RCL_Anexo3(dm.Conexao(), rcl::conexaoAnteriorDe(dm), pastaDoPrograma(), parent)
{
}

TFrmRREO_RCL_Anexo3::TFrmRREO_RCL_Anexo3(db::Conexao &conexao, rcl::ConexaoAnterior conexaoAnt,
                                         QString pastaPrograma, QWidget *parent)
    : QDialog(parent), conexao_(conexao), conexaoAnt_(std::move(conexaoAnt)), pastaPrograma_(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("FrmRREO_RCL_Anexo3"));
    setWindowTitle(QStringLiteral("ANEXO I - RECEITA CORRENTE LÍQUIDA"));

    pnlTitulo = new QLabel(QStringLiteral("ANEXO I - RECEITA CORRENTE LÍQUIDA"), this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    QFont f = pnlTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    pnlTitulo->setFont(f);
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setFrameShape(QFrame::StyledPanel);
    pnlTitulo->setMinimumHeight(36);

    grpMes = new QGroupBox(QStringLiteral("Mês de Referência"), this);
    grpMes->setObjectName(QStringLiteral("grpMes"));
    combomes = new QComboBox(grpMes);
    combomes->setObjectName(QStringLiteral("combomes"));
    combomes->setEditable(false);
    combomes->setMinimumWidth(200);
    auto *lm = new QHBoxLayout(grpMes);
    lm->addWidget(combomes);
    lm->addStretch();

    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    btncancel = new QPushButton(QStringLiteral("Fechar"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    // Buttons in a QDialog are auto-default, so without this Enter in the month list could start a
    // print.
    BtnImprimir->setAutoDefault(false);
    btncancel->setAutoDefault(false);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmRREO_RCL_Anexo3::BtnImprimirClick);
    // Esc rejects the dialog, which closes it like "Fechar".
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitulo);
    layout->addWidget(grpMes);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(420, 200);
}

void TFrmRREO_RCL_Anexo3::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFrmRREO_RCL_Anexo3::FormShow()
{
    // Emptied first because showEvent can come more than once for the same window, and the months
    // would pile up.
    combomes->clear();
    combomes->addItems(rcl::ItensMesReferencia());
    // Filling an empty combo selects its first item; -1 takes that back, so BtnImprimirClick can
    // tell that no month was chosen.
    combomes->setCurrentIndex(-1);
}

void TFrmRREO_RCL_Anexo3::BtnImprimirClick()
{
    if (combomes->currentIndex() < 0) {
        MostraMensagem(QStringLiteral("Especifique o Mês de Referência!"), TipoMensagem::Aviso, BotaoMensagem::Ok);
        combomes->setFocus();
        return;
    }
    std::optional<relatorio::Relatorio> r;
    {
        // The engine runs on this thread and blocks the event loop, so the window is painted by
        // hand first. User input is left out, which keeps a second click from starting another run
        // inside this one. The block's end destroys the window before printing, also when the
        // engine throws.
        auto aguarde = std::make_unique<TfrmAguardeVista>(this);
        aguarde->show();
        aguarde->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The list counts from 0 and the engine from 1: the third item has index 2 and is passed
        // as 3.
        r = rcl::ExecutaModelo1(conexao_, conexaoAnt_, combomes->currentIndex() + 1, pastaPrograma_);
    }
    if (r)
        ImprimeRelatorio(*r, this);
}

} // namespace qorva
