/*
 * Prepares one statement and runs it with successive sets of values. The constructor converts and
 * prepares the text; the first executa takes the slot kinds from its values and binds them, and
 * later runs only refill those slots. A driver error while preparing or executing reaches
 * abandonaComando before relanca.
 */
#include "Comando.h"

#include "ClienteFirebird.h"
#include "Conexao.h"
#include "ParametrosDriver.h"
#include "Win1252.h"

#include <stdexcept>

namespace qorva::db {

struct Comando::Estado {
    Conexao *db = nullptr;
    std::unique_ptr<soci::statement> st;
    Parametros parametros;
    // Set once define_and_bind has returned; from then on SOCI reads the slots inside parametros,
    // so they must stay in place.
    bool ligado = false;
};

Comando::Comando(Conexao &db, const QString &texto) : e_(std::make_unique<Estado>())
{
    e_->db = &db;
    soci::session &s = db.sessaoEmTransacao();
    try {
        e_->st = std::make_unique<soci::statement>(s);
        e_->st->alloc();
        e_->st->prepare(paraWin1252Std(texto));
    } catch (const soci::soci_error &e) {
        db.abandonaComando();
        relanca(e);
    }
}

// Defined here because unique_ptr needs the complete Estado to delete it.
Comando::~Comando() = default;

long long Comando::executa(const Valores &valores)
{
    Estado &e = *e_;
    long long affected = 0;
    try {
        Parametros &p = e.parametros;
        if (!e.ligado) {
            p.prepara(e.db->sessao(), *e.st, valores);
            // The kinds the per-row statements bind; a blob would want a new
            // one for every run.
            for (const Parametros::Tipo t : p.tipos)
                if (t == Parametros::Momento || t == Parametros::Blob)
                    throw std::logic_error("Comando: only text, amounts, integers and reals are bound");
            p.liga(*e.st, valores);
            e.st->define_and_bind();
            e.ligado = true;
        } else {
            // After a first run with three values, a run with two would send the third slot's old
            // value again.
            if (valores.size() != p.tipos.size())
                throw std::logic_error("Comando: another number of values than the first run's");
            for (std::size_t i = 0; i < valores.size(); ++i)
                p.guarda(i, valores[i]);
        }
        e.db->garanteTransacao();
        e.st->execute(true);
        // A failed count must not reach the outer handler, which would give up a statement that
        // has already run.
        try {
            affected = e.st->get_affected_rows();
        } catch (const soci::soci_error &) {
            affected = 0;
        }
    } catch (const soci::soci_error &err) {
        e.db->abandonaComando();
        relanca(err);
    }
    e.db->concluiComando();
    return affected;
}

} // namespace qorva::db
