#pragma once

// The supplementary register (QORVA_CADASTRO): per entity, the persons
// responsible for it, for data processing, for the data, for the accounts and
// for internal control, chosen from the supplier register, and the two
// observations that CADASTRO.txt and LEIAME.txt carry.

#include "CadastroSuplementar.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QVBoxLayout;

namespace qorva {

class Tdm;
class TabelaPesquisa;

class TFrmCadastro : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCadastro(Tdm &dm, QWidget *parent = nullptr);
    ~TFrmCadastro() override;

    // The seven persons of a row, in the order of their picker buttons.
    static constexpr int kPessoas = pad::kPessoasCadastro;
    static constexpr std::array<const char *, kPessoas> kColunasPessoa = pad::kColunasPessoaCadastro;

    // The pickers; replaceable so tests need no modal dialog. Empty: cancelled.
    std::function<std::optional<int>(QWidget *)> escolheEntidade;
    std::function<std::optional<int>(QWidget *)> escolheFornecedor;

    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnSairClick();
    void btnEntidadeClick();
    void btnPesqClick(int pessoa); // 0 .. 6
    void edEmpresaExit();

    bool editando() const { return estado_ != Estado::Consulta; }
    TabelaPesquisa &cdsCadastro() { return *cdsCadastro_; }

    QLabel *lblTitulo = nullptr;
    QTabWidget *pgCadastro = nullptr;
    QWidget *tsCadastro = nullptr; // its one page
    QTableView *grdCadastro = nullptr;
    QLineEdit *edtSEQUENCIA = nullptr;
    QLineEdit *edEmpresa = nullptr;
    QPushButton *btnEntidade = nullptr;
    QLineEdit *edtNOME_EMPRESA = nullptr;
    std::array<QLabel *, kPessoas> lblPessoa{};
    std::array<QLineEdit *, kPessoas> edtNome{};     // the person's name
    std::array<QLineEdit *, kPessoas> edtDetalhe{};  // post, telephone or registration; null where none
    std::array<QPushButton *, kPessoas> btnPesq{};   // btnPesq1 .. btnPesq7
    QLineEdit *edtObs30 = nullptr;
    QPlainTextEdit *edtObs = nullptr;
    QPushButton *BtnIncluir = nullptr;
    QPushButton *BtnAlterar = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnSair = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    enum class Estado { Consulta, Inclusao, Alteracao };

    // The row shown or edited, with what its persons' fields show.
    struct Registro : pad::RegistroSuplementar {
        std::array<QString, kPessoas> nome{}, detalhe{};
    };

    void montaTela();
    void montaTitulo(QVBoxLayout *raiz);
    // The tab page's scrolled body.
    QVBoxLayout *montaPagina(QVBoxLayout *raiz);
    void montaGrade(QVBoxLayout *corpo);
    // Each answers the panel's next free row.
    int montaEntidade(QGridLayout *painel, int linha);
    int montaPessoas(QGridLayout *painel, int linha);
    void montaObservacoes(QGridLayout *painel, int linha);
    void montaBotoes(QVBoxLayout *raiz);
    void abreCadastro(std::optional<qint64> posicionaEm = {});
    Registro registroAtual() const;
    void mostra(const Registro &r);
    void leTela();
    void preenchePessoa(int i, std::optional<qint64> codif);
    void consulta();
    void edicao();

    Tdm &dm_;
    TabelaPesquisa *cdsCadastro_ = nullptr;
    Estado estado_ = Estado::Consulta;
    Registro reg_;
    std::optional<qint64> chaveOriginal_; // SEQUENCIA of the row being altered
    bool naSaidaEmpresa_ = false;         // edEmpresaExit is running (its picker takes the focus)
};

} // namespace qorva
