#pragma once

// The national element mapping of the personnel commitments: the elements
// whose sub-element the national annex does not know (05, 91, 92 and 94 of
// group 3.1 outside their lists), their commitments with the title of the
// national element each is mapped to, the fill of one element's commitments
// from the current one, and the save of DESPES.CATEC_STN. Headless: the
// lists live here until the model is dropped; only SALVA_BANCO writes.

#include "PedidoRgf1.h"

#include "Banco.h"
#include "Decimal.h"

#include <QString>

#include <vector>

namespace qorva::rgf1 {

// One element concerned, with its title in the year's catalogue.
struct ElementoStn {
    QString CATEC;
    QString TITCO;
};

// One commitment of the mapping.
struct EmpenhoStn {
    qint64 PKEMP = 0;
    qint64 NEMPG = 0;
    QString DESCRICAO; // the national element's title; never written
    Decimal VADEM;
    QString CATEC_STN; // empty: not mapped (stored as null)
    QString CATEC;
    QString catecStnGravado; // as the database holds it
    bool alterado() const { return CATEC_STN != catecStnGravado; }
};

class MapeamentoStn {
public:
    // The mapping of exercise ano on the current year's database conexao;
    // the definitions database is opened through definicoes only when a
    // mapped commitment's title is read.
    MapeamentoStn(db::Conexao &conexao, ConexaoDefinicoes definicoes, int ano);

    // Reads the elements and the commitments (with their titles) and
    // chooses the first element. Pending changes are dropped.
    void abre();

    // The elements concerned, by CATEC.
    const std::vector<ElementoStn> &cdsEmpenhos() const { return elementos_; }
    // Chooses an element of the list; false (nothing chosen) when it is not in it.
    bool escolheElemento(const QString &catec);
    const QString &elementoEscolhido() const { return escolhido_; }
    // The commitments of the chosen element, by NEMPG.
    std::vector<const EmpenhoStn *> cdsEmpenhosSTN() const;
    // Every commitment read, by PKEMP (whatever the element).
    const std::vector<EmpenhoStn> &todosEmpenhos() const { return empenhos_; }

    // The current commitment: a position in the chosen element's list
    // (the first after a choice); false when out of the list.
    bool vaiPara(int posicao);
    const EmpenhoStn *atual() const;
    // Types the national element of the current commitment.
    void defineCatecStn(const QString &catecStn);

    // The current commitment's national element and the given title put on
    // every commitment of the chosen element.
    void PREENCHER_CATEC_STN(const QString &DESCRICAO);
    // Writes the changed CATEC_STN of the commitments, by PKEMP, in one
    // transaction: "Salvo com sucesso!" after the commit (also with nothing
    // to save); "Erro ao tentar salvar!" and nothing written when a row
    // fails. True when saved.
    bool SALVA_BANCO();

    // The statements: the mapping condition on DESPES.CATEC, the two lists
    // and the title of a national element in the definitions database.
    static QString CondicaoMapeamento();
    static db::Sql sqlEmpenhos();
    static db::Sql sqlEmpenhosSTN();
    static db::Sql sqlDescricao(int ano, const QString &catecStn);

private:
    std::vector<std::size_t> visao() const; // indexes of the chosen element's commitments, by NEMPG

    db::Conexao &conexao_;
    ConexaoDefinicoes definicoes_;
    int ano_;
    std::vector<ElementoStn> elementos_;
    std::vector<EmpenhoStn> empenhos_;
    QString escolhido_;
    int atual_ = 0;
};

} // namespace qorva::rgf1
