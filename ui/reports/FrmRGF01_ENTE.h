#pragma once

#include "AnexoRgf1.h"
#include "ImpressaoRgf1.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qorva {

class Tdm;

// "Despesa com Pessoal": the personnel-expenditure annex of one entity filter
// for a reference month or, when the city hall takes part in a public
// consortium, for a four-month or half-year period. Computes the annex in
// the court's layout, keeps its rows in memory and prints the one-column
// report. Opened modally from the annex list.
class TFrmRGF01_ENTE : public QDialog {
    Q_OBJECT
public:
    TFrmRGF01_ENTE(db::Conexao &conexao, rcl::ConexaoAnterior conexaoAnt, rgf1::ConexaoDefinicoes conexaoPcasp,
                   QString pastaPrograma, QWidget *parent = nullptr);
    TFrmRGF01_ENTE(Tdm &dm, QWidget *parent = nullptr);

    QLabel *PnTitulo = nullptr;
    QGroupBox *GroupBox3 = nullptr; // "Mês de Referência"
    QComboBox *cbref = nullptr;
    QCheckBox *cbPrefConsorcioPublico = nullptr;
    QGroupBox *OP = nullptr; // "Quadrimestre" / "Semestre"
    QRadioButton *rbQuadrimestre = nullptr, *rbSemestre = nullptr;
    QGroupBox *GroupBox4 = nullptr; // the consortium period
    QLabel *Panel4 = nullptr;
    QComboBox *combomes = nullptr;
    QGroupBox *rbEntidade = nullptr; // "Filtro Entidade"
    QRadioButton *rbConsolidado = nullptr, *rbExecutivo = nullptr, *rbLegislativo = nullptr, *rbUnidade = nullptr;
    QComboBox *EdtEntidade = nullptr; // the managing units; each item's data is its type
    // Kept hidden: reais, no note, no errata, no detailed tables.
    QGroupBox *grunid = nullptr;
    QRadioButton *rbReal = nullptr, *rbMil = nullptr;
    QCheckBox *ImpNota = nullptr, *ImpErrata = nullptr, *cbDetalhado = nullptr;
    QPushButton *BtnImprimir = nullptr;
    QPushButton *btncancel = nullptr;
    QPushButton *btnParametro = nullptr;

    // The choices as the print hands them over.
    rgf1::EscolhaRgf1 escolha() const;
    // One print: the missing choice told, or the annex computed and printed;
    // nothing printed when the engine refused or failed.
    void BtnImprimirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The constructor's parts, in the order the window shows them.
    void montaTitulo();
    void montaMes();
    void montaConsorcio();
    void montaFiltro();
    void montaEscolhasOcultas();
    void montaBotoes();
    void dispoe();
    void FormShow();
    void rbEntidadeClick();
    void cbPrefConsorcioPublicoClick();
    void OPClick();

    db::Conexao &conexao_;
    rcl::ConexaoAnterior conexaoAnt_;
    rgf1::ConexaoDefinicoes conexaoPcasp_;
    QString pastaPrograma_;
    QButtonGroup *grupoEntidade_ = nullptr;
};

} // namespace qorva
