#pragma once

#include "TabelasCodigos.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;

namespace qorva {

namespace db {
class Conexao;
}

// The maintenance tab of one code table: the buttons "&Incluir", "&Alterar"
// and "&Excluir", the read-only grid of the scope's rows, and the edit panel
// (hidden until an insertion or alteration) with "&Confirmar" and
// "Cancela&r". Every tab of the family works alike; the table's definition
// says what differs.
class AbaTabelaCodigo : public QWidget {
    Q_OBJECT
public:
    // escopo answers the window's scope, telling the user when there is none
    // (when asked to); ano answers the fiscal year.
    AbaTabelaCodigo(pad::TabelaCodigo tabela, db::Conexao &db,
                    std::function<std::optional<exportacao::Escopo>(bool avisa)> escopo, std::function<int()> ano,
                    QWidget *parent = nullptr);

    pad::TabelaCodigo tabela() const { return tabela_; }
    const pad::DefinicaoTabela &definicao() const { return pad::Definicao(tabela_); }

    // The three buttons of the bar.
    void Incluir();
    void Alterar();
    void Excluir();
    // The panel's buttons.
    void Confirmar();
    void Cancelar();

    // Reads the scope's rows again; a tab being edited keeps its rows until
    // the edit ends. Throws when the database cannot be read.
    void abre(const exportacao::Escopo &escopo);
    // The scope's rows as already read; kept out the same way while editing.
    void mostra(const exportacao::Escopo &escopo, std::vector<pad::LinhaCodigo> linhas);
    // Empties the grid (no scope chosen).
    void limpa();
    std::optional<exportacao::Escopo> escopoAberto() const { return aberto_; }

    bool editando() const;
    // FechaPanel: the panel hidden, the grid the active control.
    void FechaPanel();
    // DesabilitaBotoes: the three buttons enabled or disabled.
    void DesabilitaBotoes(bool habilita);

    QTableWidget *grade() const { return grade_; }
    QWidget *painel() const { return painel_; }
    QLineEdit *edit(const QString &coluna) const;
    QComboBox *combo() const { return combo_; }
    QPushButton *botao(const QString &nome) const;
    const std::vector<pad::LinhaCodigo> &linhas() const { return linhas_; }
    int linhaAtual() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The scope the buttons act on: the window's, with this tab's rows read
    // for it. Nothing when there is none (the user was told).
    bool preparaEscopo();
    void mostraLinhas(const std::optional<pad::LinhaCodigo> &selecionar = {});
    void preencheEdicao(const pad::LinhaCodigo &l);
    pad::LinhaCodigo linhaDaEdicao() const;
    void abrePainel();
    void falhaGravacao(const std::exception_ptr &erro);
    QString colunaCombo() const;

    pad::TabelaCodigo tabela_;
    db::Conexao &db_;
    std::function<std::optional<exportacao::Escopo>(bool)> escopo_;
    std::function<int()> ano_;
    std::optional<exportacao::Escopo> aberto_;
    std::vector<pad::LinhaCodigo> linhas_;
    pad::LinhaCodigo original_; // the row being edited as it was read; the new row's defaults when inserting
    bool inserindo_ = false;

    QPushButton *incluir_ = nullptr, *alterar_ = nullptr, *excluir_ = nullptr;
    QPushButton *confirmar_ = nullptr, *cancelar_ = nullptr;
    QStackedWidget *pilha_ = nullptr;
    QTableWidget *grade_ = nullptr;
    QWidget *painel_ = nullptr;
    QScrollArea *rolagem_ = nullptr; // holds painel_
    std::map<QString, QLineEdit *> edits_;
    QComboBox *combo_ = nullptr;
};

} // namespace qorva
