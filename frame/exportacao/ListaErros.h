#pragma once

#include <QByteArray>
#include <QString>

#include <set>
#include <utility>
#include <vector>

namespace qorva {
class Tdm;
}

namespace qorva::exportacao {

// One finding of a run.
struct Achado {
    QString SEQ;     // sequence or check code
    QString STATUS;  // always "E"
    QString TIPO;    // kind of finding, or the file it concerns
    QString ID;      // identity of the record concerned
    QString ERRO;    // what is wrong
    QString SOLUCAO; // how to correct it

    // The first 250 characters of SOLUCAO.
    QString CORRIGIR() const { return SOLUCAO.left(250); }
};

// The heading of the printed problem list of both export windows.
struct CabecalhoRelErros {
    QString nome, endereco, cnpj;
    int exercicio = 0; // 0: the record names no year
    QByteArray logo; // the client's logo picture as stored; empty when there is none
};
// The client record's name, address and CNPJ, the fiscal year and the logo.
CabecalhoRelErros CabecalhoRelErrosCliente(Tdm &dm);

// Sizes of the fixed-length text fields; longer values are cut to them.
struct LargurasErros {
    int SEQ = 10;
    int TIPO = 60;
    int ID = 60;
    int ERRO = 256;
};
inline constexpr LargurasErros kLargurasPAD{10, 60, 60, 256};
inline constexpr LargurasErros kLargurasLicitaCon{10, 60, 500, 1024};

// The error list of a run: only the first finding per TIPO and ID (compared
// without regard to letter case) is kept.
class ListaErros {
public:
    explicit ListaErros(LargurasErros larguras = kLargurasPAD) : larguras_(larguras) {}

    // Appends the finding unless its TIPO and ID are already listed; true when
    // it was appended (and HouveErro raised).
    bool GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                   const QString &SOLUCAO);
    // Empties the list and clears HouveErro.
    void limpa();

    bool HouveErro() const { return houveErro_; }
    const std::vector<Achado> &achados() const { return achados_; }
    bool vazia() const { return achados_.empty(); }
    LargurasErros larguras() const { return larguras_; }

    // The list as a client-data-set XML packet (fields, then one row per finding).
    QByteArray xml() const;
    // Writes xml() to the file; false (and nothing else) when it cannot.
    bool salva(const QString &caminho) const;

private:
    LargurasErros larguras_;
    std::vector<Achado> achados_;
    // The TIPO and ID of every finding, case-folded: a run with thousands of
    // findings looks each new one up here instead of reading the whole list.
    std::set<std::pair<QString, QString>> listados_;
    bool houveErro_ = false;
};

inline const QString kArquivoErrosInicio = QStringLiteral("LOG_ERROS_QORVAX.XML");
inline const QString kArquivoErrosPAD = QStringLiteral("LOG_ERROS_QORVA.XML");

} // namespace qorva::exportacao
