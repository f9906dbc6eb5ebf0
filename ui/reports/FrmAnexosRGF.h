#pragma once

// The annex windows the annex list opens modally for the fiscal-management
// report (cash, remaining payables, guarantees, credit operations,
// consolidated debt) and RREO annex IV. Each hands its choice to its model
// and prints the report the model's figures fill.

#include "AnexosRGF.h"
#include "Relatorio.h"

#include <QDialog>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qorva {

class Tdm;
class PainelEntidadeAnexo;
class PainelPeriodoAnexo;

// Runs one annex with the wait window "Aguarde..." / "Calculando Relatório"
// shown, freed also when it fails, then prints the report it answers.
void ExecutaAnexoRGF(QWidget *pai, const std::function<std::optional<relatorio::Relatorio>()> &calcula);

// A centred dialog with its title panel, the radio group "Filtro Entidade"
// (executive, legislative, RPPS), "&Imprimir" and "Fechar" (Esc).
class TFrmRGFPoder : public QDialog {
    Q_OBJECT
public:
    TFrmRGFPoder(Tdm &dm, const QString &caption, const QString &titulo, QWidget *parent);

    QLabel *pnlTitulo = nullptr;
    QGroupBox *rbEntidade = nullptr;
    QRadioButton *rbExecutivo = nullptr, *rbLegislativo = nullptr, *rbRpps = nullptr;
    QPushButton *BtnImprimir = nullptr;
    QPushButton *btncancel = nullptr;

    relatorios::Poder poder() const;
    void BtnImprimirClick();

protected:
    // The report of the checked request, header included.
    virtual relatorio::Relatorio calcula(const relatorios::ContextoPoder &ctx) = 0;
    relatorios::ServicosAnexo servicos() const;
    Tdm &dm_;
    const int ano_; // the fiscal year, read once

private:
    QButtonGroup *grupo_ = nullptr;
};

// RGF annex III.
class TFrmRGFDispCaixa : public TFrmRGFPoder {
    Q_OBJECT
public:
    explicit TFrmRGFDispCaixa(Tdm &dm, QWidget *parent = nullptr);

protected:
    relatorio::Relatorio calcula(const relatorios::ContextoPoder &ctx) override;
};

// RGF annex VII.
class TFrmRGF_Restos : public TFrmRGFPoder {
    Q_OBJECT
public:
    explicit TFrmRGF_Restos(Tdm &dm, QWidget *parent = nullptr);

protected:
    relatorio::Relatorio calcula(const relatorios::ContextoPoder &ctx) override;
};

// RGF annex V.
class TFrmRGF_Garantia : public TFrmRGFPoder {
    Q_OBJECT
public:
    explicit TFrmRGF_Garantia(Tdm &dm, QWidget *parent = nullptr);

protected:
    relatorio::Relatorio calcula(const relatorios::ContextoPoder &ctx) override;
};

// RGF annex VI, the whole fiscal year.
class TFrmRGF_OperCredito : public TFrmRGFPoder {
    Q_OBJECT
public:
    explicit TFrmRGF_OperCredito(Tdm &dm, QWidget *parent = nullptr);

protected:
    relatorio::Relatorio calcula(const relatorios::ContextoPoder &ctx) override;
};

// RGF annex IV: the four-month or half-year period whose end the debt is read at.
class TFrmRGF_DividaConsolidada : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRGF_DividaConsolidada(Tdm &dm, QWidget *parent = nullptr);

    QGroupBox *OP = nullptr;
    QRadioButton *rbQuadrimestre = nullptr, *rbSemestre = nullptr;
    QLabel *Panel1 = nullptr;
    QComboBox *combomes = nullptr;
    QPushButton *BtnImprimir = nullptr;
    QPushButton *btncancel = nullptr;

    bool semestre() const;
    // The request of the chosen kind and listed period (0 when none is chosen).
    relatorios::PedidoDivida pedido() const;
    void BtnImprimirClick();

private:
    void preencheLista();
    Tdm &dm_;
};

// RREO annex IV: entity and period as in the simple annex windows.
class TFrmAnexo4 : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAnexo4(Tdm &dm, QWidget *parent = nullptr);

    PainelEntidadeAnexo *entidade = nullptr;
    PainelPeriodoAnexo *periodo = nullptr;
    QPushButton *BtnImprimir = nullptr;
    QPushButton *btncancel = nullptr;

    void BtnImprimirClick();

private:
    Tdm &dm_;
    const int ano_;
};

} // namespace qorva
