#pragma once

#include "CargaArquivo.h"
#include "ConstrucaoBVMOVANT.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qorva {

class TEvGauge;

// "4.4.5. Arquivo BVMOVANT.TXT": builds the scope's previous-period
// bimonthly movement from last year's trial-balance files, one list per
// period (six bimonthly files up to 2019, twelve monthly ones from 2020).
class TFrmBVMOVANT : public QDialog, private pad::ObservadorCarga {
    Q_OBJECT
public:
    // escopo: the export window's scope checks (ValidaGerarPADPor and
    // CarregarCNPJ); empty when refused, the user told.
    TFrmBVMOVANT(db::Conexao &db, int exercicio,
                 std::function<std::optional<pad::ContextoBVMOVANT>()> escopo, QWidget *parent = nullptr);

    // The file dialog; replaceable in tests. Answers the chosen path or empty.
    std::function<QString(QWidget *, const QString &pasta)> escolheArquivo;

    static const QString kOutroDiretorio;

    QLabel *PnTitulo = nullptr;
    QPlainTextEdit *MemoInformacao = nullptr;
    QGroupBox *grupoCaminhos = nullptr;
    std::array<QWidget *, 12> pnlCam{};
    std::array<QLabel *, 12> RzPanel{};
    std::array<QComboBox *, 12> ComboCaminho{};
    QLabel *lblStatus = nullptr;
    TEvGauge *gParte = nullptr;
    TEvGauge *GTodos = nullptr;
    QPushButton *BtnValidar = nullptr;
    QPushButton *BtnCriar = nullptr;
    QPushButton *BtnFechar = nullptr;

    QString PerIncorpBalVer() const { return modo_; }
    // Whether "&Validar" shows its picture of a successful validation.
    bool validado() const { return validado_; }
    // The path each list last took (CamArqMesJan ... CamArqMesDez).
    const std::array<QString, 12> &CamArqMes() const { return camArqMes_; }

    void FormShow();
    // The change of list `mes` (1 to 12) to its entry `indice`.
    void ComboCaminhoChange(int mes, int indice);
    void BtnValidarClick();
    void BtnCriarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Desabilitar();
    void mostraValidado(bool v);
    QStringList caminhos() const;
    // ObservadorCarga
    void legenda(const QString &texto) override;
    void progressoArquivo(int posicao, int maximo) override;
    void arquivoConcluido() override;

    db::Conexao &db_;
    int exercicio_;
    std::function<std::optional<pad::ContextoBVMOVANT>()> escopo_;
    std::optional<pad::ContextoBVMOVANT> contexto_;
    QString modo_;
    std::array<QString, 12> camArqMes_;
    std::array<int, 12> anterior_{};
    bool validado_ = false;
};

} // namespace qorva
