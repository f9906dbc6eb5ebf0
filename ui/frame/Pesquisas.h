#pragma once

// The entity, entity-group and supplier pickers. The caller creates one,
// shows it modally and, on result 1, reads the current row of its data set.
// The rows come from the registers' queries (Cadastros.h).

#include "Cadastros.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

namespace qorva {

struct ColunaPesquisa {
    QString campo;
    QString titulo;
};

// Read-only rows of one query with a current row: the data set of a picker.
class TabelaPesquisa : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TabelaPesquisa(std::vector<ColunaPesquisa> colunas, QObject *parent = nullptr);

    // The rows a query read, the first one current.
    void abre(std::vector<db::Registro> linhas);
    void fecha();
    bool ativa() const { return ativa_; }
    int RecordCount() const { return static_cast<int>(linhas_.size()); }
    const std::vector<db::Registro> &linhas() const { return linhas_; }
    const std::vector<ColunaPesquisa> &colunas() const { return colunas_; }

    // -1 when there is no row.
    int linhaAtual() const { return atual_; }
    void setLinhaAtual(int i);
    const db::Registro *atual() const;
    // Fields of the current row; empty text and 0 when there is none.
    QString texto(const QString &campo) const;
    qint64 inteiro(const QString &campo) const;
    // Orders the rows by a field and goes to the first one.
    void ordenaPor(const QString &campo);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    void linhaAtualMudou(int linha);

private:
    std::vector<ColunaPesquisa> colunas_;
    std::vector<db::Registro> linhas_;
    bool ativa_ = false;
    int atual_ = -1;
};

// Shows the model in a read-only, whole-row grid whose selection follows the
// current row, painted in the pickers' alternating colours.
void ligaGrade(QTableView *grade, TabelaPesquisa *modelo);

// "Pesquisa de Empresas": every entity, by code.
class TFrmPesquisaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(db::Conexao &db, QWidget *parent = nullptr);
    TabelaPesquisa &cdsLocEmpresa() { return *cdsLocEmpresa_; }

    QTableView *gridpesquisa = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnVoltar = nullptr;

    // Escape and the close box answer as "&Voltar" does.
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    db::Conexao &db_;
    TabelaPesquisa *cdsLocEmpresa_;
};

// "Entidades Contábeis Grupo": every entity group, by code.
class TFLocalizaEmpGrupo : public QDialog {
    Q_OBJECT
public:
    explicit TFLocalizaEmpGrupo(db::Conexao &db, QWidget *parent = nullptr);
    TabelaPesquisa &cdsLocGrupo() { return *cdsLocGrupo_; }

    QTableView *gridpesquisa = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    db::Conexao &db_;
    TabelaPesquisa *cdsLocGrupo_;
};

// "Pesquisa Fornecedor": suppliers by name words and CNPJ/CPF.
class TFrmpesqFor : public QDialog {
    Q_OBJECT
public:
    explicit TFrmpesqFor(db::Conexao &db, QWidget *parent = nullptr);
    TabelaPesquisa &QueryFor() { return *QueryFor_; }

    // Extra SQL condition the calling code may set before "&Procurar".
    QString CODIF_LISTA;

    QLineEdit *ednome = nullptr;
    QLineEdit *EDTCNPJ = nullptr;
    QPushButton *btnProcurar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnIncluir = nullptr;
    QTableView *gridpesquisa = nullptr;

    void Procurar();
    // Checks and formats EDTCNPJ; false (after telling the user) when the number is invalid.
    bool ConfereCNPJ();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    db::Conexao &db_;
    TabelaPesquisa *QueryFor_;
};

} // namespace qorva
