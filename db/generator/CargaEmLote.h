#pragma once

#include "Banco.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace soci {
class session;
class statement;
} // namespace soci

namespace qorva::datagen {

// An attachment as the database's owner that, while it lives, has the
// database written without waiting for the disk (forced writes off) and,
// being its first attachment, sizes the page cache the engine shares among
// this process's connections to it. Each commit otherwise waits for every
// page it touched, and once the indexes outgrow the default cache each
// row's index pages go to the disk and back, so that the time per row grows
// with the scale factor. The database gets its forced writes back at the
// end; its rows are the same either way.
class AjusteCarga {
public:
    explicit AjusteCarga(const QString &caminhoBase);
    ~AjusteCarga();
    AjusteCarga(const AjusteCarga &) = delete;
    AjusteCarga &operator=(const AjusteCarga &) = delete;
    // Detaches and gives the database its forced writes back.
    void encerra();

private:
    struct Anexo;
    std::unique_ptr<Anexo> anexo_;
};

// Inserts many rows quickly: one prepared INSERT per table and column list,
// executed again for every row (a statement compiled per row costs the
// engine far more than the insert itself), committed in slices so the undo
// log stays small. Opens its own connection with the suite account, after
// an AjusteCarga of its own.
class CargaEmLote {
public:
    explicit CargaEmLote(const QString &caminhoBase);
    ~CargaEmLote();
    CargaEmLote(const CargaEmLote &) = delete;
    CargaEmLote &operator=(const CargaEmLote &) = delete;

    // `colunas` is the comma-separated column list; one value per column.
    void insere(const QString &tabela, const QString &colunas, const db::Valores &valores);
    // Commits what is pending.
    void confirma();
    // Commits, closes the connection and gives the database its forced
    // writes back; nothing more can be added.
    void fecha();

    long long linhas() const { return linhas_; }

private:
    struct Preparada;
    Preparada &preparada(const QString &tabela, const QString &colunas, std::size_t quantidade);

    std::unique_ptr<AjusteCarga> ajuste_;
    std::unique_ptr<soci::session> sessao_;
    std::map<QString, std::unique_ptr<Preparada>> comandos_;
    long long linhasDesdeConfirmacao_ = 0;
    long long linhas_ = 0;
};

} // namespace qorva::datagen
