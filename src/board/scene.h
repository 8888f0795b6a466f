#pragma once

#include "board/dressing.h"
#include "board/piece.h"
#include "engine/world/world.h"

// What stands on the table for every puzzle, and the materials that it is shown with.
struct BoardScene {
    BoardScene();

    // Gives the picture to every material that shows it.
    void SetPicture(const QImage& picture);
    void SetBoxFace(BoxFace face, const QImage& print);
    void ClearBoxFaces();
    void SetMatColor(const QColor& color);
    // `boardScale` is in puzzleWorld's units. `fineness` runs from 0 for the largest pieces to 1 for the smallest.
    void FitToBoard(glm::vec3 boardScale, float fineness);

    World world;
    Node table{"table", &world.root};

    // Beneath this node, one unit is the length of the picture's longer side.
    Node puzzleWorld{"puzzleWorld", &world.root};
    Node mat{"mat", &puzzleWorld};
    Node sampleImage{"sampleImage", &puzzleWorld};

    // A piece is in one of these three, where its position is a world position.
    Node piecesContainer{"piecesContainer", &world.root};  // Loose.
    Node puzzleContainer{"puzzleContainer", &world.root};  // Placed.
    Node pieceCache{"pieceCache", &world.root};            // Retired.

    Node objectsContainer{"objectsContainer", &world.root};
    Piece boxObject{"Box", &objectsContainer};  // Its origin and its pivot are the middle of its underside.
    Node boxTop{"top", &boxObject};
    Node boxSide1{"side1", &boxObject};
    Node boxSide2{"side2", &boxObject};

    std::shared_ptr<Material> tableMaterial = MakeTableMaterial();
    std::shared_ptr<Material> matMaterial = MakeMatMaterial();
    std::shared_ptr<Material> sampleMaterial = std::make_shared<Material>();
    std::shared_ptr<Material> pieceMaterial = MakePieceMaterial(PieceForm::Solid);
    std::shared_ptr<Material> pieceSelectedMaterial = MakeSelectedPieceMaterial(PieceForm::Solid);
    std::shared_ptr<Material> simplePieceMaterial = MakePieceMaterial(PieceForm::Flat);
    std::shared_ptr<Material> simplePieceSelectedMaterial = MakeSelectedPieceMaterial(PieceForm::Flat);
    std::shared_ptr<Material> simplePiecePlacedMaterial = MakePieceMaterial(PieceForm::Flat);
    std::shared_ptr<Material> boxTopMaterial = MakeBoxMaterial();
    std::shared_ptr<Material> boxSide1Material = MakeBoxMaterial();
    std::shared_ptr<Material> boxSide2Material = MakeBoxMaterial();
    Visual markerLook{MakeMarkerMesh(), MakeMarkerMaterial()};
};
